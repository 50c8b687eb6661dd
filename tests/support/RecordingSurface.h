// A drawing surface that draws nothing and records every call, with the surface state
// each call was made in. Its text metrics are fixed so that tests can predict layout:
// a text is 6/10 of the font height wide per byte and one font height high.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/DrawingSurface.h"

namespace rilvex::testing {

struct RecordedCall {
  std::string op;             // the method's name, e.g. "LineTo"
  std::string line;           // the whole call as one line of the log
  std::vector<Point> points;  // the points, a rectangle's two corners, a text's anchor
  std::string text;           // texts as given (Windows-1252 or UTF-8)
  SurfaceState state;         // the state after the call
};

class RecordingSurface : public DrawingSurface {
 public:
  void SetWindowOrigin(Point origin) override;
  void SetPen(const Pen& pen) override;
  void SetBrush(const Brush& brush) override;
  void SetFont(const Font& font) override;
  void SetTextAlign(TextAlign align) override;
  void SetTextColour(Colour colour) override;
  void SetBackgroundColour(Colour colour) override;
  void SetBackgroundMode(BackgroundMode mode) override;
  void SaveState() override;
  void RestoreState() override;
  void MoveTo(Point p) override;
  void LineTo(Point p) override;
  void Polyline(std::span<const Point> points) override;
  void Polygon(std::span<const Point> points) override;
  void Rectangle(const Rect& rect) override;
  void TextOut(Point p, std::string_view text) override;
  void TextOutUtf8(Point p, std::string_view utf8) override;
  void DrawTextInRect(const Rect& rect, std::string_view text, BoxLayout layout) override;
  Size TextExtent(std::string_view text) override;

  const std::vector<RecordedCall>& Calls() const { return calls_; }
  // The calls of one method, in order.
  std::vector<RecordedCall> CallsOf(std::string_view op) const;
  // One line per call, e.g. "LineTo 100,-200" or "SetPen solid 50 FF00FF".
  std::vector<std::string> Log() const;
  void Clear() { calls_.clear(); }

 private:
  void Record(std::string op, std::string args, std::vector<Point> points = {},
              std::string text = {});

  std::vector<RecordedCall> calls_;
};

// "RRGGBB", as colours are written in the log.
std::string HexOf(Colour colour);

// Where a recorded text call puts its text, in the page's coordinates (the window
// origin taken off): a cell of the font's height, as wide as the printed fonts make it
// (Courier New 0.53, Times New Roman 0.37, the others 0.48 of the height a sign), the alignment and an upward
// escapement (900) respected; a text in a rectangle as its layout places it there.
struct PlacedText {
  Rect box;  // left < right, bottom < top
  std::string text;
  bool inRect = false;  // drawn by DrawTextInRect
};
std::vector<PlacedText> PlacedTexts(const RecordingSurface& surface);

// Every pair of texts whose boxes share more than `slack` logical units each way, as
// one line per pair naming both texts and their boxes; empty when none overlap.
std::vector<std::string> OverlappingTexts(const std::vector<PlacedText>& texts, int slack = 0);

// A straight line drawn with LineTo in the pen of one colour, in the page's coordinates.
struct PlacedLine {
  Point from;
  Point to;
};
std::vector<PlacedLine> PlacedLines(const RecordingSurface& surface, Colour colour);

// Every line that runs through a text's box deeper than `slack` logical units, as one line
// per meeting naming the text, its box and the line; empty when none does. Only
// horizontal and vertical lines are looked at.
std::vector<std::string> LinesOverTexts(const std::vector<PlacedLine>& lines,
                                        const std::vector<PlacedText>& texts, int slack = 0);

}  // namespace rilvex::testing
