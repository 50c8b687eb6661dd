/*
 * Turns drawing calls into a list of records, then works out from those records where text and
 * lines landed. The state setters and MoveTo first let the base class update the state, LineTo
 * sets the position itself, and the shape and text calls leave the state alone. These calls end in
 * Record, which stores a copy of the state at that moment, so that PlacedTexts and PlacedLines can
 * later use the font, pen and window origin that were in force. Both give page coordinates, which
 * OverlappingTexts and LinesOverTexts need to compare their boxes and lines.
 */
#include "support/RecordingSurface.h"

#include <algorithm>
#include <cstdio>

#include "text/Numbers.h"

namespace rilvex::testing {

namespace {

std::string PointText(Point p) { return FormatInt(p.x) + "," + FormatInt(p.y); }

// Points are parted by one blank, as in "0,0 10,0 10,-5". No points give an empty text, and Record
// then logs the bare method name.
std::string PointsText(std::span<const Point> points) {
  std::string out;
  for (const Point& p : points) {
    if (!out.empty()) out += ' ';
    out += PointText(p);
  }
  return out;
}

// Quotes inside the text stay as they are; code that needs the exact text takes it from
// RecordedCall::text, not from the log line.
std::string Quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

// In each NameOf a value not tested for falls to the last word, so a new enumerator would be
// logged under that word until it gets a case of its own.
const char* NameOf(HAlign a) {
  return a == HAlign::Left ? "left" : a == HAlign::Right ? "right" : "centre";
}
const char* NameOf(VAlign a) {
  return a == VAlign::Top ? "top" : a == VAlign::Bottom ? "bottom" : "baseline";
}
const char* NameOf(BrushStyle s) {
  return s == BrushStyle::Solid ? "solid" : s == BrushStyle::None ? "none" : "bdiagonal";
}
const char* NameOf(BoxLayout l) {
  return l == BoxLayout::Centred ? "centred" : l == BoxLayout::LeftTop ? "lefttop" : "leftvcentred";
}

}  // namespace

std::string HexOf(Colour colour) {
  char buffer[8];
  // Two digits a channel with leading zeros, so red 255, green 0, blue 128 gives FF0080; with the
  // closing zero that fills seven of the eight bytes.
  std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", colour.Red(), colour.Green(), colour.Blue());
  return buffer;
}

// State() is copied here, so a caller has to change the state before it calls Record, not after.
void RecordingSurface::Record(std::string op, std::string args, std::vector<Point> points,
                              std::string text) {
  // Built before op is moved into the record, because it still needs the name. Without arguments
  // no blank follows the name.
  std::string line = args.empty() ? op : op + " " + args;
  calls_.push_back({std::move(op), std::move(line), std::move(points), std::move(text), State()});
}

void RecordingSurface::SetWindowOrigin(Point origin) {
  // The base call comes first so that the recorded state already holds the new origin; the other
  // setters keep the same order.
  DrawingSurface::SetWindowOrigin(origin);
  Record("SetWindowOrigin", PointText(origin), {origin});
}

void RecordingSurface::SetPen(const Pen& pen) {
  DrawingSurface::SetPen(pen);
  Record("SetPen", std::string(pen.style == PenStyle::Solid ? "solid " : "invisible ") +
                       FormatInt(pen.width) + " " + HexOf(pen.colour));
}

void RecordingSurface::SetBrush(const Brush& brush) {
  DrawingSurface::SetBrush(brush);
  Record("SetBrush", std::string(NameOf(brush.style)) + " " + HexOf(brush.colour));
}

void RecordingSurface::SetFont(const Font& font) {
  DrawingSurface::SetFont(font);
  Record("SetFont", Quoted(font.face) + " " + FormatInt(font.height) + " " +
                        FormatInt(font.escapement) + " " + FormatInt(font.weight) +
                        (font.italic ? " italic" : ""));
}

void RecordingSurface::SetTextAlign(TextAlign align) {
  DrawingSurface::SetTextAlign(align);
  Record("SetTextAlign", std::string(NameOf(align.horizontal)) + " " + NameOf(align.vertical));
}

void RecordingSurface::SetTextColour(Colour colour) {
  DrawingSurface::SetTextColour(colour);
  Record("SetTextColour", HexOf(colour));
}

void RecordingSurface::SetBackgroundColour(Colour colour) {
  DrawingSurface::SetBackgroundColour(colour);
  Record("SetBackgroundColour", HexOf(colour));
}

void RecordingSurface::SetBackgroundMode(BackgroundMode mode) {
  DrawingSurface::SetBackgroundMode(mode);
  Record("SetBackgroundMode", mode == BackgroundMode::Opaque ? "opaque" : "transparent");
}

void RecordingSurface::SaveState() {
  DrawingSurface::SaveState();
  Record("SaveState", {});
}

void RecordingSurface::RestoreState() {
  // The state is restored before recording, so the record shows what the following calls draw
  // with, not the state just given up.
  DrawingSurface::RestoreState();
  Record("RestoreState", {});
}

void RecordingSurface::MoveTo(Point p) {
  DrawingSurface::MoveTo(p);
  Record("MoveTo", PointText(p), {p});
}

void RecordingSurface::LineTo(Point p) {
  // Read before SetPosition overwrites it. PlacedLines needs both ends, while the log line names
  // only the end point.
  const Point from = State().position;
  SetPosition(p);
  Record("LineTo", PointText(p), {from, p});
}

// The current position is not moved, so a LineTo afterwards does not start at the last point given
// here.
void RecordingSurface::Polyline(std::span<const Point> points) {
  Record("Polyline", PointsText(points), {points.begin(), points.end()});
}

void RecordingSurface::Polygon(std::span<const Point> points) {
  Record("Polygon", PointsText(points), {points.begin(), points.end()});
}

void RecordingSurface::Rectangle(const Rect& rect) {
  const Point a{rect.left, rect.top};
  const Point b{rect.right, rect.bottom};
  Record("Rectangle", PointText(a) + " " + PointText(b), {a, b});
}

void RecordingSurface::TextOut(Point p, std::string_view text) {
  Record("TextOut", PointText(p) + " " + Quoted(text), {p}, std::string(text));
}

void RecordingSurface::TextOutUtf8(Point p, std::string_view utf8) {
  Record("TextOutUtf8", PointText(p) + " " + Quoted(utf8), {p}, std::string(utf8));
}

void RecordingSurface::DrawTextInRect(const Rect& rect, std::string_view text, BoxLayout layout) {
  // The corners are kept in the order given, even when top and bottom are swapped; PlacedTexts
  // sorts them.
  const Point a{rect.left, rect.top};
  const Point b{rect.right, rect.bottom};
  Record("DrawTextInRect",
         PointText(a) + " " + PointText(b) + " " + NameOf(layout) + " " + Quoted(text), {a, b},
         std::string(text));
}

Size RecordingSurface::TextExtent(std::string_view text) {
  // Not recorded: measuring leaves nothing on the page.
  const int height = State().font.height;
  // Multiplied in 64 bits before dividing, so that a long text does not overflow on the way, and
  // rounded down: 7 bytes at height 33 give 1386 / 10 = 138.
  return {static_cast<int>(static_cast<long long>(text.size()) * height * 6 / 10), height};
}

// The calls are copied, so the result stays valid after Clear or further drawing.
std::vector<RecordedCall> RecordingSurface::CallsOf(std::string_view op) const {
  std::vector<RecordedCall> out;
  for (const auto& call : calls_) {
    if (call.op == op) out.push_back(call);
  }
  return out;
}

std::vector<std::string> RecordingSurface::Log() const {
  std::vector<std::string> out;
  out.reserve(calls_.size());
  for (const auto& call : calls_) out.push_back(call.line);
  return out;
}

namespace {

// "Centred" and the other layouts as the log writes them.
std::string_view LayoutWord(const std::string& line) {
  for (std::string_view word : {" LeftTop ", " LeftVCentred ", " Centred "})
    if (line.find(word) != std::string::npos) return word;
  return {};
}

std::string BoxText(const Rect& r) {
  // Appended piece by piece: GCC 12 warns falsely on "(" + std::string.
  std::string text = "(";
  text += std::to_string(r.left);
  text += ',';
  text += std::to_string(r.top);
  text += ")-(";
  text += std::to_string(r.right);
  text += ',';
  text += std::to_string(r.bottom);
  text += ')';
  return text;
}

}  // namespace

std::vector<PlacedText> PlacedTexts(const RecordingSurface& surface) {
  std::vector<PlacedText> out;
  for (const RecordedCall& call : surface.Calls()) {
    const bool inRect = call.op == "DrawTextInRect";
    if (call.op != "TextOut" && call.op != "TextOutUtf8" && !inRect) continue;
    if (call.text.empty()) continue;
    const SurfaceState& s = call.state;
    // Held in 64 bits so that the product of signs, height and share below is not computed in int.
    const long long h = s.font.height;
    // Multi-byte UTF-8 signs count once.
    long long chars = 0;
    // UTF-8 continuation bytes have the top bits 10, which the mask picks out; a two-byte letter
    // counts once. In the Windows-1252 calls each byte is a sign.
    for (const char c : call.text)
      if (call.op != "TextOutUtf8" || (static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
    // Nearer the printed fonts than TextExtent, which measures generously: a cell
    // height holds about 0.87 em; Courier New is 0.6 em a sign, Arial's digits 0.56 em,
    // Times New Roman's lower case 0.42 em.
    const long long share = s.font.face == "Courier New"       ? 53
                            : s.font.face == "Times New Roman" ? 37
                                                               : 48;
    // Ten signs at height 100 in Courier New give 10 * 100 * 53 / 100 = 530.
    const long long w = chars * h * share / 100;
    // Takes off the origin the call itself was made under: with origin (100,-200) the point
    // (150,-260) becomes (50,-60). Texts drawn under different origins can then be compared.
    const auto page = [&](long long x, long long y) {
      return Point{static_cast<int>(x - s.windowOrigin.x), static_cast<int>(y - s.windowOrigin.y)};
    };
    Rect box;
    if (inRect) {
      // From here on left is the smaller x and top the larger y, whatever order the caller used.
      const Rect r{std::min(call.points[0].x, call.points[1].x),
                   std::max(call.points[0].y, call.points[1].y),
                   std::max(call.points[0].x, call.points[1].x),
                   std::min(call.points[0].y, call.points[1].y)};
      // A text wider than its rectangle is cut to the rectangle's width; its height is not cut.
      const long long width = std::min<long long>(w, r.right - r.left);
      const std::string_view layout = LayoutWord(call.line);
      const long long left = layout == " Centred " ? (r.left + r.right - width) / 2 : r.left;
      const long long top = layout == " LeftTop " ? r.top : (r.top + r.bottom + h) / 2;
      const Point a = page(left, top);
      box = {a.x, a.y, static_cast<int>(a.x + width), static_cast<int>(a.y - h)};
    } else {
      const Point p = page(call.points[0].x, call.points[0].y);
      // Along the text and across it, from the anchor.
      const auto along = [&](long long& from, long long& to) {
        // For w = 101 a centred text runs from -50 to 51: the halving rounds towards zero, and
        // adding w to the start keeps the full width.
        from = s.align.horizontal == HAlign::Right    ? -w
               : s.align.horizontal == HAlign::Centre ? -w / 2
                                                      : 0;
        to = from + w;
      };
      // Below the anchor in the text's own frame: the cell under a top, over a bottom,
      // around a baseline (a fifth of the cell below it).
      const auto across = [&](long long& from, long long& to) {
        // Positive means below the anchor. For h = 50 this gives 0 to 50 under a top, -50 to 0
        // over a bottom and -40 to 10 around a baseline.
        from = s.align.vertical == VAlign::Top      ? 0
               : s.align.vertical == VAlign::Bottom ? -h
                                                    : -(h * 8 / 10);
        to = from + h;
      };
      long long a0 = 0, a1 = 0, c0 = 0, c1 = 0;
      along(a0, a1);
      across(c0, c1);
      // The angle is in tenths of a degree: from 45 to just under 135 degrees the text counts as
      // running straight up, and any other angle is boxed as horizontal.
      if (s.font.escapement >= 450 && s.font.escapement < 1350) {
        // Upward: the text runs up, its "below" lies to the right.
        box = {static_cast<int>(p.x + c0), static_cast<int>(p.y + a1), static_cast<int>(p.x + c1),
               static_cast<int>(p.y + a0)};
      } else {
        // y grows upwards, so offsets below the anchor are subtracted: a baseline at y 100 with h
        // = 50 gives top 140 and bottom 90.
        box = {static_cast<int>(p.x + a0), static_cast<int>(p.y - c0), static_cast<int>(p.x + a1),
               static_cast<int>(p.y - c1)};
      }
    }
    out.push_back({box, call.text, inRect});
  }
  return out;
}

std::vector<std::string> OverlappingTexts(const std::vector<PlacedText>& texts, int slack) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Starting after i reports a pair once and never sets a text against itself.
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const Rect& a = texts[i].box;
      const Rect& b = texts[j].box;
      // The width both boxes share: 0 when they just touch, negative when they lie apart. Boxes
      // from 0 to 100 and from 90 to 200 share 10, which counts with a slack of 9 but not of 10.
      const long long dx = static_cast<long long>(std::min(a.right, b.right)) - std::max(a.left, b.left);
      const long long dy = static_cast<long long>(std::min(a.top, b.top)) - std::max(a.bottom, b.bottom);
      if (dx > slack && dy > slack)
        out.push_back("\"" + texts[i].text + "\" " + BoxText(a) + " over \"" + texts[j].text +
                      "\" " + BoxText(b));
    }
  }
  return out;
}

std::vector<PlacedLine> PlacedLines(const RecordingSurface& surface, Colour colour) {
  std::vector<PlacedLine> out;
  for (const RecordedCall& call : surface.Calls()) {
    // An invisible pen moves the position without leaving a mark. Polylines, polygons and
    // rectangles are not looked at, whatever their colour.
    if (call.op != "LineTo" || call.state.pen.colour != colour ||
        call.state.pen.style == PenStyle::Invisible)
      continue;
    const Point o = call.state.windowOrigin;
    out.push_back({{call.points[0].x - o.x, call.points[0].y - o.y},
                   {call.points[1].x - o.x, call.points[1].y - o.y}});
  }
  return out;
}

std::vector<std::string> LinesOverTexts(const std::vector<PlacedLine>& lines,
                                        const std::vector<PlacedText>& texts, int slack) {
  std::vector<std::string> out;
  for (const PlacedLine& line : lines) {
    const bool horizontal = line.from.y == line.to.y;
    // A line without length passes as horizontal, but shares a length of at most 0 with a box, so
    // a slack of 0 or more keeps it out.
    if (!horizontal && line.from.x != line.to.x) continue;
    // lo and hi bound the line along its own direction and at is its fixed coordinate, so one test
    // below serves both directions.
    const int lo = horizontal ? std::min(line.from.x, line.to.x) : std::min(line.from.y, line.to.y);
    const int hi = horizontal ? std::max(line.from.x, line.to.x) : std::max(line.from.y, line.to.y);
    const int at = horizontal ? line.from.y : line.from.x;
    for (const PlacedText& t : texts) {
      const Rect& b = t.box;
      // Across the line: inside the box by more than the slack on both sides; along it:
      // through more than the slack of it.
      const int acrossLo = horizontal ? b.bottom : b.left;
      const int acrossHi = horizontal ? b.top : b.right;
      const int alongLo = horizontal ? b.left : b.bottom;
      const int alongHi = horizontal ? b.right : b.top;
      const long long along = static_cast<long long>(std::min(hi, alongHi)) - std::max(lo, alongLo);
      // With a box from 0 to 40 across the line and a slack of 5, a line at 20 counts; one at 36
      // lies only 4 from the edge and does not.
      if (at - acrossLo > slack && acrossHi - at > slack && along > slack) {
        std::string pair = "line (" + std::to_string(line.from.x);
        pair += ',';
        pair += std::to_string(line.from.y);
        pair += ")-(";
        pair += std::to_string(line.to.x);
        pair += ',';
        pair += std::to_string(line.to.y);
        pair += ") through \"";
        pair += t.text;
        pair += "\" ";
        pair += BoxText(b);
        out.push_back(pair);
      }
    }
  }
  return out;
}

}  // namespace rilvex::testing
