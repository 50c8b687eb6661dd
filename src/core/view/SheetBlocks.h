// The furniture of a printed diagram sheet around its strips: letterhead, headline,
// header data, enclosure label and the vertical imprint line. All at zoom 1.0, black on a
// transparent background, leaving the surface as it was.
#pragma once

#include <climits>
#include <string>

#include "editstate/Bearbeitungsstand.h"
#include "measurement/MessFahrtDaten.h"
#include "platform/DrawingSurface.h"
#include "settings/ApplicationContext.h"
#include "view/ViewState.h"

namespace rilvex {

// No letterhead is configured yet: the program's name alone.
void DrawLetterhead(DrawingSurface& surface, const Rect& rect);
// The diagram title and the three heading lines of the edit state.
void DrawHeadline(DrawingSurface& surface, const Rect& rect, const LanguageTable& language,
                  const CBearbeitungsstand& state);
// What the header data block prints besides the layout.
struct HeaderDataTexts {
  const CMessFahrtDaten& drive;
  const CBearbeitungsstand& state;
  const LanguageTable& language;
  std::string title;  // the measurement file's name; the edit state is title + ".zi4"
  std::string today;  // "%d.%m.%Y"
  int lengthScale = 400;
  int right = INT_MAX;  // where the block's last column must end
};
// A text at `at` in `font` and the surface's alignment, no wider than `width`: shrunk to
// fit, and where that would take it below 70 % of its height, cut with an ellipsis.
void DrawFittedText(DrawingSurface& surface, Font font, Point at, std::string_view text,
                    int width);

// The description of the measurement below the headline, in the form of the variant.
void DrawHeaderData(DrawingSurface& surface, HeaderVariant variant, int left, int top,
                    const HeaderDataTexts& texts);

// The limits of the sections in order, "4;6.5", a "-" for a section not evaluated;
// `sectionCount` decides between "Grenzwert" and "Grenzwerte".
std::string LimitValueList(const CBearbeitungsstand& state, int* sectionCount = nullptr);

// "Anlage 3" or, in a job of several pages, "Anlage 3.2", upward at the right edge.
void DrawEnclosureLabel(DrawingSurface& surface, int page, int maxPage, const Rect& rect,
                        const LanguageTable& language, const FahrtEinstellungen& settings);
// Beside the first strip of a printed page and at the foot of the evaluation pages.
// Mode 0 left, 2 right, 3 left turned the other way, anything else centred.
// How long the one-line imprint is along its direction, in the font it is drawn with.
int ImprintLineLength(DrawingSurface& surface, const ApplicationContext& app);
void DrawImprintLine(DrawingSurface& surface, const ApplicationContext& app, int x, int y,
                     bool multiLine, int mode);

}  // namespace rilvex
