// The drawing target of screen, preview, printer and PDF pages alike. Every page,
// strip and block of the program draws through this interface; the UI maps it onto
// QPainter, the tests onto a recorder.
//
// Logical units are 0.01 mm, x to the right, y upward: content below the top-left
// origin has y <= 0. A logical point p appears at (p.x - origin.x, origin.y - p.y) from
// the device's top-left corner, so moving the window origin by (-dx, +dy) moves what is
// drawn next dx to the right and dy down.
//
// Texts are Windows-1252; text is always upright for the reader, whatever the mapping.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rilvex {

// A 24-bit colour with red in the low byte (0x00BBGGRR), as drive settings store it.
struct Colour {
  std::uint32_t ref = 0;

  static constexpr Colour Rgb(int r, int g, int b) {
    return {static_cast<std::uint32_t>((r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16)};
  }
  // From the usual 0xRRGGBB notation.
  static constexpr Colour FromHex(std::uint32_t rrggbb) {
    return Rgb(static_cast<int>(rrggbb >> 16), static_cast<int>(rrggbb >> 8),
               static_cast<int>(rrggbb));
  }
  constexpr int Red() const { return static_cast<int>(ref & 0xFF); }
  constexpr int Green() const { return static_cast<int>((ref >> 8) & 0xFF); }
  constexpr int Blue() const { return static_cast<int>((ref >> 16) & 0xFF); }
  friend constexpr bool operator==(Colour, Colour) = default;
};

inline constexpr Colour kBlack = Colour::Rgb(0, 0, 0);
inline constexpr Colour kWhite = Colour::Rgb(255, 255, 255);

struct Point {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(Point, Point) = default;
};

struct Size {
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(Size, Size) = default;
};

// With y upward, top normally lies above bottom (top > bottom). Drawing accepts
// either order.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

enum class PenStyle { Solid, Invisible };

// Width in logical units; 0 is the thinnest line the device can draw.
struct Pen {
  PenStyle style = PenStyle::Solid;
  int width = 0;
  Colour colour = kBlack;
  friend bool operator==(const Pen&, const Pen&) = default;
};

enum class BrushStyle { Solid, BackwardDiagonalHatch, None };

struct Brush {
  BrushStyle style = BrushStyle::Solid;
  Colour colour = kWhite;
  friend bool operator==(const Brush&, const Brush&) = default;
};

// Height is the character cell height in logical units; escapement is in tenths of a
// degree counter-clockwise (900 runs upward); weight 300 light, 400 normal, 700 bold,
// 900 black.
struct Font {
  std::string face = "Arial";
  int height = 400;
  int escapement = 0;
  int weight = 400;
  bool italic = false;
  friend bool operator==(const Font&, const Font&) = default;
};

enum class HAlign { Left, Right, Centre };
enum class VAlign { Top, Bottom, Baseline };

// Where the point given to TextOut lies on the text.
struct TextAlign {
  HAlign horizontal = HAlign::Left;
  VAlign vertical = VAlign::Top;
  friend constexpr bool operator==(TextAlign, TextAlign) = default;
};

// Opaque fills the text cells with the background colour before the text is drawn.
enum class BackgroundMode { Transparent, Opaque };

// Text in a rectangle, always on one line, clipped to the rectangle.
enum class BoxLayout { Centred, LeftTop, LeftVCentred };

// Everything SaveState and RestoreState keep; the defaults are those of a fresh surface.
struct SurfaceState {
  Point windowOrigin;
  Point position;
  Pen pen;
  Brush brush;
  Font font;
  TextAlign align;
  Colour textColour = kBlack;
  Colour backgroundColour = kWhite;
  BackgroundMode backgroundMode = BackgroundMode::Opaque;
  friend bool operator==(const SurfaceState&, const SurfaceState&) = default;
};

// Every text is drawn on one line, and a line of the smallest font the program uses
// (2 mm) holds some 600 characters across a landscape sheet. Surfaces draw and measure
// no more than this of a text, so that a hand-edited text of millions of characters
// costs no seconds and gigabytes per page.
inline constexpr std::size_t kMaxDrawnTextSize = 4096;
inline std::string_view DrawnPart(std::string_view text) {
  return text.substr(0, kMaxDrawnTextSize);
}

class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;

  const SurfaceState& State() const { return state_; }

  Point WindowOrigin() const { return state_.windowOrigin; }
  virtual void SetWindowOrigin(Point origin) { state_.windowOrigin = origin; }
  void OffsetWindowOrigin(int dx, int dy) {
    SetWindowOrigin({state_.windowOrigin.x + dx, state_.windowOrigin.y + dy});
  }

  virtual void SetPen(const Pen& pen) { state_.pen = pen; }
  virtual void SetBrush(const Brush& brush) { state_.brush = brush; }
  virtual void SetFont(const Font& font) { state_.font = font; }
  virtual void SetTextAlign(TextAlign align) { state_.align = align; }
  virtual void SetTextColour(Colour colour) { state_.textColour = colour; }
  virtual void SetBackgroundColour(Colour colour) { state_.backgroundColour = colour; }
  virtual void SetBackgroundMode(BackgroundMode mode) { state_.backgroundMode = mode; }

  // A stack of whole states; a Restore without a matching Save changes nothing.
  virtual void SaveState();
  virtual void RestoreState();

  virtual void MoveTo(Point p) { state_.position = p; }
  // A line with the current pen from the current position, which then moves to p.
  virtual void LineTo(Point p) = 0;
  virtual void Polyline(std::span<const Point> points) = 0;
  // Outlined with the current pen and filled with the current brush.
  virtual void Polygon(std::span<const Point> points) = 0;
  virtual void Rectangle(const Rect& rect) = 0;

  // At p by the current alignment, font, text colour and background.
  virtual void TextOut(Point p, std::string_view text) = 0;
  // For the few signs outside Windows-1252, such as "∑".
  virtual void TextOutUtf8(Point p, std::string_view utf8) = 0;
  virtual void DrawTextInRect(const Rect& rect, std::string_view text, BoxLayout layout) = 0;
  // Width and cell height of a one-line text in the current font, unrotated.
  virtual Size TextExtent(std::string_view text) = 0;

 protected:
  void SetPosition(Point p) { state_.position = p; }

 private:
  SurfaceState state_;
  std::vector<SurfaceState> saved_;
};

// Saves the surface state on construction and restores it on destruction, so a drawing
// routine leaves the surface as it found it on every path.
class SurfaceStateGuard {
 public:
  explicit SurfaceStateGuard(DrawingSurface& surface) : surface_(surface) { surface_.SaveState(); }
  ~SurfaceStateGuard() { surface_.RestoreState(); }
  SurfaceStateGuard(const SurfaceStateGuard&) = delete;
  SurfaceStateGuard& operator=(const SurfaceStateGuard&) = delete;

 private:
  DrawingSurface& surface_;
};

}  // namespace rilvex
