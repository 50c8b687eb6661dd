#include "view/SheetBlocks.h"

#include "text/Numbers.h"

namespace rilvex {

namespace {

void BlackOnTransparent(DrawingSurface& surface) {
  surface.SetTextColour(kBlack);
  surface.SetBackgroundMode(BackgroundMode::Transparent);
}

}  // namespace

void DrawLetterhead(DrawingSurface& surface, const Rect& rect) {
  const SurfaceStateGuard guard(surface);
  BlackOnTransparent(surface);
  surface.SetFont({"Arial", 520, 0, 700, false});
  surface.SetTextAlign({HAlign::Left, VAlign::Top});
  surface.TextOut({rect.left + 1000, rect.top}, "Rilvex");
}

void DrawHeadline(DrawingSurface& surface, const Rect& rect, const LanguageTable& language,
                  const CBearbeitungsstand& state) {
  const SurfaceStateGuard guard(surface);
  BlackOnTransparent(surface);
  surface.SetTextAlign({HAlign::Centre, VAlign::Top});
  const int x = rect.left + (rect.right - rect.left) / 2;
  surface.SetFont({"Arial", 520, 1, 400, false});
  surface.TextOut({x, rect.top}, language.Lookup("PLOTPAGE_HEADLINE"));
  surface.SetFont({"Arial", 420, 1, 400, false});
  surface.TextOut({x, rect.top - 700}, state.Get("UBERSCHRIFT_ZEILE_1"));
  surface.TextOut({x, rect.top - 1100}, state.Get("UBERSCHRIFT_ZEILE_2"));
  surface.TextOut({x, rect.top - 1500}, state.Get("UBERSCHRIFT_ZEILE_3"));
}

void DrawEnclosureLabel(DrawingSurface& surface, int page, int maxPage, const Rect& rect,
                        const LanguageTable& language, const FahrtEinstellungen& settings) {
  const SurfaceStateGuard guard(surface);
  BlackOnTransparent(surface);
  std::string label = language.Lookup("PLOTPAGE_ENCLOSURE");
  label += ' ';
  label += settings.NrDiagramme();
  if (maxPage > 1) {
    label += '.';
    label += FormatInt(page);
  }
  surface.SetFont({"Arial", 400, 900, 400, false});
  surface.SetTextAlign({HAlign::Right, VAlign::Bottom});
  surface.TextOut({rect.right - 500, rect.bottom + 2800}, label);
}

void DrawImprintLine(DrawingSurface& surface, const ApplicationContext& app, int x, int y,
                     bool multiLine, int mode) {
  const SurfaceStateGuard guard(surface);
  surface.SetFont({"Courier New", 200, mode == 3 ? 2700 : 900, 400, false});
  surface.SetTextColour(kBlack);
  surface.SetBackgroundColour(kWhite);
  surface.SetBackgroundMode(BackgroundMode::Transparent);
  const HAlign h = mode == 0 || mode == 3 ? HAlign::Left
                   : mode == 2            ? HAlign::Right
                                          : HAlign::Centre;
  surface.SetTextAlign({h, VAlign::Baseline});
  // No maker's imprint notice or web address is printed, so the multi-line form is the
  // one line too.
  (void)multiLine;
  std::string line = "Rilvex ";
  line += app.versionText;
  surface.TextOut({x - 60, y}, line);
}

}  // namespace rilvex
