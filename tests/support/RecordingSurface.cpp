#include "support/RecordingSurface.h"

#include <cstdio>

#include "text/Numbers.h"

namespace rilvex::testing {

namespace {

std::string PointText(Point p) { return FormatInt(p.x) + "," + FormatInt(p.y); }

std::string PointsText(std::span<const Point> points) {
  std::string out;
  for (const Point& p : points) {
    if (!out.empty()) out += ' ';
    out += PointText(p);
  }
  return out;
}

std::string Quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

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
  std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", colour.Red(), colour.Green(), colour.Blue());
  return buffer;
}

void RecordingSurface::Record(std::string op, std::string args, std::vector<Point> points,
                              std::string text) {
  std::string line = args.empty() ? op : op + " " + args;
  calls_.push_back({std::move(op), std::move(line), std::move(points), std::move(text), State()});
}

void RecordingSurface::SetWindowOrigin(Point origin) {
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
  DrawingSurface::RestoreState();
  Record("RestoreState", {});
}

void RecordingSurface::MoveTo(Point p) {
  DrawingSurface::MoveTo(p);
  Record("MoveTo", PointText(p), {p});
}

void RecordingSurface::LineTo(Point p) {
  const Point from = State().position;
  SetPosition(p);
  Record("LineTo", PointText(p), {from, p});
}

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
  const Point a{rect.left, rect.top};
  const Point b{rect.right, rect.bottom};
  Record("DrawTextInRect",
         PointText(a) + " " + PointText(b) + " " + NameOf(layout) + " " + Quoted(text), {a, b},
         std::string(text));
}

Size RecordingSurface::TextExtent(std::string_view text) {
  // Not recorded: measuring leaves nothing on the page.
  const int height = State().font.height;
  return {static_cast<int>(static_cast<long long>(text.size()) * height * 6 / 10), height};
}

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

}  // namespace rilvex::testing
