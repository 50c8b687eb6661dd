/*
 * Carries route sections between a list and a one-section editor as "|"-joined field text.
 * EditSetup or NewSetup packs a row with its position bounds, the editor's constructor spreads it
 * over editable texts, and Result joins them again for Replace, ReplaceSeveral or Insert. The list
 * counts stations in whole decimetres, while the editor shows metres with one decimal. The
 * editor's Ok has to run before Result, since it cleans the typed texts and checks the position.
 * Each change to the list is followed by a Store with the drive.
 */
#include "evaluation/SectionListLogic.h"

#include <algorithm>
#include <cmath>

#include "settings/RoadSurfaceTable.h"
#include "text/Cp1252.h"
#include "text/Numbers.h"

namespace rilvex {

using namespace literals;

namespace {

constexpr std::string_view kStandardSurface = "Standard";

std::string TenthsText(int tenths) { return FormatDecimal(tenths / 10.0, 1); }

// A metre text times 10, as the int it stands for; rounded, since "%.1f" of a tenth
// read back need not be an exact multiple.
int DecimetresOf(std::string_view metres) {
  return TruncateToInt(std::round(ParsePlainDecimal(metres) * 10.0));
}

// A number text times 10 without decimals, as "%.0f" writes it.
std::string TimesTen(std::string_view text) {
  // "12.3" gives "123". Formatting without decimals rounds, so a product just off the whole number
  // does no harm.
  return FormatDecimal(ParsePlainDecimal(text) * 10.0, 0);
}

}  // namespace

// Takes all fields from the setup, for a new section too, where they serve as a template; only its
// position is then left empty.
BreiteAendernLogic::BreiteAendernLogic(Setup setup) : setup_(std::move(setup)) {
  const Abschnitt s = ParseSectionFields(setup_.sectionFields);
  texts_[kPosition] = setup_.isNew ? std::string() : TenthsText(s.start);
  // Comes after the line for new sections and so overrides it: the first section shows the range
  // start, whatever start its fields carry.
  if (setup_.isFirst) texts_[kPosition] = TenthsText(setup_.rangeStart);
  texts_[kWidth] = FormatInt(s.width);
  texts_[kLimit] = TenthsText(s.limit);
  texts_[kReserved] = TenthsText(s.reserved);
  texts_[kFactorK] = s.factorK;
  texts_[kUnitPrice] = s.unitPrice;
  // An empty surface means the document's. It is written out here, so Result returns the name and
  // not an empty field.
  texts_[kSurface] = s.surface.empty() ? setup_.documentSurface : s.surface;
  texts_[kMeanSpeed] = s.meanSpeed;
  texts_[kVarK] = s.varK;
  evaluate_ = s.evaluate;
  speedSd_ = s.speedSd;
}

// The values named in this text are those ReplaceSeveral copies; the two have to change together.
std::string BreiteAendernLogic::SeveralNote() const {
  if (!Several()) return {};
  return "Gilt für alle "_cp1252 + FormatInt(setup_.sectionCount) +
         " gewählten Abschnitte: Auswertung, Grenzwert, Faktor k, Einheitspreis und "
         "Fahrbahnoberfläche. Position und Breite bleiben je Abschnitt, wie sie sind."_cp1252;
}

// A click at "1234" dm is captioned "<   123.4".
std::string BreiteAendernLogic::QuickFillCaption(std::string_view click) {
  if (click.empty()) return "<   ";
  return "<   " + TenthsText(ParseLeadingInt(click));
}

void BreiteAendernLogic::QuickFill(std::string_view click) {
  if (!QuickFillEnabled(click) || PositionReadOnly()) return;
  texts_[kPosition] = TenthsText(ParseLeadingInt(click));
}

const std::vector<std::string>& BreiteAendernLogic::SurfaceChoices() {
  // Built once, at the first call, so the returned reference stays valid. Entry 0 of the surface
  // table gives way to "Standard", which keeps choice i equal to table index i from 1 on.
  static const std::vector<std::string> kChoices = [] {
    std::vector<std::string> choices{std::string(kStandardSurface)};
    for (std::size_t i = 1; i < kRoadSurfaces.size(); ++i) choices.emplace_back(kRoadSurfaces[i]);
    return choices;
  }();
  return kChoices;
}

int BreiteAendernLogic::SurfaceChoice() const {
  const std::vector<std::string>& choices = SurfaceChoices();
  // Starts behind "Standard". A surface missing from the table shows as choice 0, but its text
  // stays in the field until a choice is made.
  for (std::size_t i = 1; i < choices.size(); ++i) {
    if (choices[i] == texts_[kSurface]) return static_cast<int>(i);
  }
  return 0;
}

void BreiteAendernLogic::ChooseSurface(int choice) {
  const std::vector<std::string>& choices = SurfaceChoices();
  if (choice < 0 || choice >= static_cast<int>(choices.size())) return;
  // "Standard" is stored as the document's surface name. If that name is itself in the list,
  // SurfaceChoice afterwards reports its own entry and not 0.
  texts_[kSurface] =
      choice == 0 ? setup_.documentSurface : choices[static_cast<std::size_t>(choice)];
}

// One decimal for position, limit and reserved fits the tenths they are stored in; width becomes a
// whole number, k and price get two decimals. Surface, mean speed and the other carried texts are
// left alone.
void BreiteAendernLogic::Normalise() {
  for (const Field f : {kPosition, kLimit, kReserved})
    texts_[f] = NormaliseDecimalText(texts_[f], 1);
  texts_[kWidth] = NormaliseDecimalText(texts_[kWidth], 0);
  for (const Field f : {kFactorK, kUnitPrice}) texts_[f] = NormaliseDecimalText(texts_[f], 2);
}

bool BreiteAendernLogic::Ok(Prompts& prompts) {
  // Enter takes no focus from the field it was typed in: what it holds is cleaned here.
  Normalise();
  // Neither case uses the typed position: Result writes the range start for the first section, and
  // ReplaceSeveral ignores the position field.
  if (setup_.isFirst || Several()) return true;
  const double position = ParsePlainDecimal(texts_[kPosition]);
  const double lower = setup_.lowerBound / 10.0;
  const double upper = setup_.upperBound / 10.0;
  // Both bounds are excluded. With neighbours at 1000 and 1200 dm, 100.0 and 120.0 are refused
  // while 100.1 to 119.9 pass, so no section starts on its neighbour's start.
  if (position > lower && position < upper) return true;
  prompts.Error("Der Wert für die Position muss zwischen "_cp1252 + FormatDecimal(lower, 1) +
                " m und " + FormatDecimal(upper, 1) + " m liegen!");
  return false;
}

std::string BreiteAendernLogic::Result() const {
  const std::string position =
      setup_.isFirst ? FormatInt(setup_.rangeStart) : TimesTen(texts_[kPosition]);
  // The order has to be the one ParseSectionFields reads. Lengths go back from metre or millimetre
  // texts to tenths, so a position of 12.3 and a limit of 4.0 become "123" and "40"; width, k and
  // price are passed on as they stand.
  return position + "|" + texts_[kWidth] + "|" + TimesTen(texts_[kLimit]) + "|" +
         TimesTen(texts_[kReserved]) + "|" + texts_[kFactorK] + "|" + texts_[kUnitPrice] + "|" +
         (evaluate_ ? "1" : "0") + "|" + texts_[kSurface] + "|" + texts_[kMeanSpeed] + "|" +
         speedSd_ + "|" + texts_[kVarK];
}

// The drive is kept by reference and must outlive this object, as each later Store uses it.
BreitenaendernLogic::BreitenaendernLogic(std::string_view sectionsText,
                                         std::string_view rangeStartMetres,
                                         std::string_view rangeEndMetres,
                                         const CMessFahrtDaten& drive, std::string documentSurface)
    : drive_(drive), documentSurface_(std::move(documentSurface)) {
  list_.Load(sectionsText, DecimetresOf(rangeStartMetres), DecimetresOf(rangeEndMetres));
}

// Turns the decimetres of the state into metre texts, which the other constructor reads back; the
// rounding in DecimetresOf makes that round trip exact.
BreitenaendernLogic::BreitenaendernLogic(const CBearbeitungsstand& state,
                                         const CMessFahrtDaten& drive)
    : BreitenaendernLogic(state.SectionsText(), TenthsText(state.ShownRange().from),
                          TenthsText(state.ShownRange().to), drive,
                          std::string(RoadSurfaceName(state.RoadSurfaceIndex()))) {}

std::vector<BreitenaendernLogic::Row> BreitenaendernLogic::Rows() const {
  std::vector<Row> rows;
  rows.reserve(list_.Sections().size());
  for (const Abschnitt& s : list_.Sections()) {
    Row row;
    row[0] = TenthsText(s.start);
    row[1] = TenthsText(s.end);
    row[2] = s.evaluate ? "ja" : "nein";
    // A section that is not evaluated shows its range and "nein" only; columns 3 to 9 stay empty
    // although the values are kept in the list.
    if (s.evaluate) {
      row[3] = FormatInt(s.width);
      row[4] = TenthsText(s.limit);
      row[5] = s.factorK;
      row[6] = s.unitPrice;
      row[7] = s.surface;
      row[8] = s.meanSpeed;
      row[9] = s.varK;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string BreitenaendernLogic::SectionFields(int row) const {
  const std::vector<Abschnitt>& sections = list_.Sections();
  // A row outside the list, such as -1 or row 0 of an empty list, yields the fields of a default
  // section.
  if (row < 0 || row >= RowCount()) return SectionFieldText(Abschnitt{});
  return SectionFieldText(sections[static_cast<std::size_t>(row)]);
}

BreiteAendernLogic::Setup BreitenaendernLogic::EditSetup(int row) const {
  BreiteAendernLogic::Setup setup;
  setup.sectionFields = SectionFields(row);
  setup.isFirst = row == 0;
  setup.rangeStart = list_.RangeStart();
  setup.documentSurface = documentSurface_;
  // Row 0 has a fixed position and needs no bounds; it and invalid rows keep 0 and 0.
  if (row > 0 && row < RowCount()) {
    const std::vector<Abschnitt>& sections = list_.Sections();
    const auto i = static_cast<std::size_t>(row);
    const int before = sections[i - 1].start;
    const int after = i + 1 < sections.size() ? sections[i + 1].start : list_.RangeEnd();
    // The neighbours limit the position, for the last row the range end. In a descending list such
    // as 900, 500, 0 the row before has the larger start, so the two are put in order.
    setup.lowerBound = std::min(before, after);
    setup.upperBound = std::max(before, after);
  }
  return setup;
}

BreiteAendernLogic::Setup BreitenaendernLogic::EditSetup(const std::vector<int>& rows) const {
  std::vector<int> valid;
  for (const int row : rows)
    if (row >= 0 && row < RowCount()) valid.push_back(row);
  // With one usable row this is a plain edit; with none, -1 leads to default fields.
  if (valid.size() < 2) return EditSetup(valid.empty() ? -1 : valid.front());
  BreiteAendernLogic::Setup setup = EditSetup(valid.front());
  setup.sectionCount = static_cast<int>(valid.size());
  return setup;
}

// The fields hold the first row's position, width and statistics as well; these are dropped, so
// that the other rows don't take them over.
void BreitenaendernLogic::ReplaceSeveral(const std::vector<int>& rows, std::string_view fields) {
  const Abschnitt edited = ParseSectionFields(fields);
  for (const int row : rows) {
    if (row < 0 || row >= RowCount()) continue;
    Abschnitt& s = list_.MutableSections()[static_cast<std::size_t>(row)];
    s.evaluate = edited.evaluate;
    // A section set not to be evaluated keeps its values, as one edited alone does.
    if (!edited.evaluate) continue;
    s.limit = edited.limit;
    s.factorK = edited.factorK;
    s.unitPrice = edited.unitPrice;
    s.surface = edited.surface;
  }
  list_.Store(drive_);
}

BreiteAendernLogic::Setup BreitenaendernLogic::NewSetup(int selectedRow) const {
  BreiteAendernLogic::Setup setup;
  // Without a selection the first section serves as the template.
  setup.sectionFields = SectionFields(selectedRow < 0 ? 0 : selectedRow);
  setup.isNew = true;
  setup.rangeStart = list_.RangeStart();
  setup.documentSurface = documentSurface_;
  // A new section may lie anywhere inside the range, because Insert finds its row from the
  // position.
  setup.lowerBound = std::min(list_.RangeStart(), list_.RangeEnd());
  setup.upperBound = std::max(list_.RangeStart(), list_.RangeEnd());
  return setup;
}

void BreitenaendernLogic::Replace(int row, std::string_view fields) {
  if (row < 0 || row >= RowCount()) return;
  list_.Replace(static_cast<std::size_t>(row), fields);
  list_.Store(drive_);
}

// Finds the first section that starts beyond the new one in the list's direction. For starts 0,
// 500, 900 a start of 600 gives row 2, and so does 500, as equal starts go behind; for 900, 500, 0
// a start of 600 gives row 1. With none beyond, it is appended.
std::size_t BreitenaendernLogic::InsertionRow(int start) const {
  const std::vector<Abschnitt>& sections = list_.Sections();
  const bool ascending = list_.Ascending();
  for (std::size_t i = 0; i < sections.size(); ++i) {
    if (ascending ? sections[i].start > start : sections[i].start < start) return i;
  }
  return sections.size();
}

std::size_t BreitenaendernLogic::Insert(std::string_view fields) {
  Abschnitt section = ParseSectionFields(fields);
  // The row is worked out before the section is moved into the list.
  const std::size_t row = InsertionRow(section.start);
  list_.Insert(row, std::move(section));
  list_.Store(drive_);
  return row;
}

bool BreitenaendernLogic::Delete(int row, Prompts& prompts) {
  if (row < 0 || row >= RowCount()) return false;
  // The first section begins at the range start; without it the beginning of the range would have
  // no section.
  if (row == 0) {
    prompts.Error("Der 1. Eintrag kann nicht gelöscht werden!"_cp1252);
    return false;
  }
  if (prompts.AskYesNoCancel("Soll der gewählte Eintrag wirklich gelöscht werden?"_cp1252,
                             PromptAnswer::Yes, {}, PromptIcon::Warning) != PromptAnswer::Yes)
    return false;
  list_.Remove(static_cast<std::size_t>(row));
  list_.Store(drive_);
  return true;
}

// Stores even when nothing was edited, since loading alone does not store.
std::string BreitenaendernLogic::Ok() {
  list_.Store(drive_);
  return list_.ToText();
}

}  // namespace rilvex
