// The furniture of a printed diagram sheet around its strips: letterhead, headline,
// enclosure label and the vertical imprint line. All at zoom 1.0, black on a transparent
// background, leaving the surface as it was.
#pragma once

#include "editstate/Bearbeitungsstand.h"
#include "platform/DrawingSurface.h"
#include "settings/ApplicationContext.h"

namespace rilvex {

// No letterhead is configured yet: the program's name alone.
void DrawLetterhead(DrawingSurface& surface, const Rect& rect);
// The diagram title and the three heading lines of the edit state.
void DrawHeadline(DrawingSurface& surface, const Rect& rect, const LanguageTable& language,
                  const CBearbeitungsstand& state);
// "Anlage 3" or, in a job of several pages, "Anlage 3.2", upward at the right edge.
void DrawEnclosureLabel(DrawingSurface& surface, int page, int maxPage, const Rect& rect,
                        const LanguageTable& language, const FahrtEinstellungen& settings);
// Beside the first strip of a printed page and at the foot of the evaluation pages.
// Mode 0 left, 2 right, 3 left turned the other way, anything else centred.
void DrawImprintLine(DrawingSurface& surface, const ApplicationContext& app, int x, int y,
                     bool multiLine, int mode);

}  // namespace rilvex
