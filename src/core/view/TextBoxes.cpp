/*
 * Holds the logic behind the dialogs for free texts, range texts and comments. The insert and edit
 * functions check that clicks or records exist, fill a logic object from the document and pass it
 * to the dialog callback; only when that returns true are the records changed and stored. Records
 * hold stations in decimetres, while the dialogs work on text in metres with one decimal. For free
 * and range texts the record keeps the adjusted station, and the in-file station is that plus the
 * kilometrage shift. Inserting sorts the list afterwards, whereas the table keeps its row order.
 */
#include "view/TextBoxes.h"

#include <algorithm>

#include "text/Cp1252.h"
#include "text/Numbers.h"
#include "text/StringUtil.h"

namespace rilvex {

namespace {

using namespace literals;

// A station entry as typed: a decimal comma is a point.
double EntryMetres(std::string_view text) { return ParseCommaAsPoint(text); }

// Further decimals are cut, not rounded: 12.39 gives 123.
int EntryDecimetres(std::string_view text) { return TruncateToInt(EntryMetres(text) * 10.0); }

// Metres, one decimal.
std::string MetresText(double metres) { return FormatDecimal(metres, 1); }

// A list table's station entry: trimmed, "," ";" ":" as ".", one decimal; empty stays.
std::string CleanStation(std::string_view text) {
  // An entry of blanks comes back empty rather than as 0.0, which keeps an emptied row distinct
  // from station 0.
  std::string s(TrimCSpace(text));
  if (s.empty()) return s;
  std::replace_if(
      s.begin(), s.end(), [](char c) { return c == ',' || c == ';' || c == ':'; }, '.');
  return MetresText(ParsePlainDecimal(s));
}

// Goes through the cleaned text so that the stored station agrees with the one the table shows:
// "12,34" becomes 12.3 and then 123.
int StationOf(std::string_view entry) {
  return TruncateToInt(ParsePlainDecimal(CleanStation(entry)) * 10.0);
}

bool Filled(std::string_view entry) { return !TrimCSpace(entry).empty(); }

// Stability matters for equal stations: a text appended by an insert stays behind the older ones
// at the same place.
template <typename Record, typename Key>
void StableSortBy(std::vector<Record>& list, bool ascending, Key key) {
  std::stable_sort(list.begin(), list.end(), [&](const Record& a, const Record& b) {
    return ascending ? key(a) < key(b) : key(a) > key(b);
  });
}

}  // namespace

// The adjusted station leads and the in-file one is derived from it: station 1234 with shift 50
// gives 123.4 and 128.4.
FreierTextLogic::FreierTextLogic(int station, int shift)
    : shiftMetres_(shift / 10.0), adjusted_(Metres(station)) {
  LeaveAdjusted();
}

// Has to run after the adjusted entry was edited, or the in-file text is out of date. The typed
// text itself is left as it is.
void FreierTextLogic::LeaveAdjusted() {
  inFile_ = MetresText(EntryMetres(adjusted_) + shiftMetres_);
}

// The reverse path, to be run after an edit of the in-file entry; Ok reads the adjusted text
// alone, so the edit would otherwise be lost.
void FreierTextLogic::LeaveInFile() { adjusted_ = MetresText(EntryMetres(inFile_) - shiftMetres_); }

TEXTDATEN FreierTextLogic::Ok() const { return {EntryDecimetres(adjusted_), 0, text_, 0}; }

// The two Leave calls fill the in-file entries from the adjusted ones.
BereichstextLogic::BereichstextLogic(int from, int to, int shift) : shiftMetres_(shift / 10.0) {
  stations_[Index(Edit::FromAdjusted)] = Metres(from);
  stations_[Index(Edit::ToAdjusted)] = Metres(to);
  Leave(Edit::FromAdjusted);
  Leave(Edit::ToAdjusted);
}

// Rewrites the edited entry with one decimal and updates its counterpart. The counterpart is
// computed from the number as typed, before that rewriting, so extra decimals still count in the
// sum.
void BereichstextLogic::Leave(Edit edit) {
  std::string& own = stations_[Index(edit)];
  const double metres = EntryMetres(own);
  own = MetresText(metres);
  switch (edit) {
    case Edit::FromAdjusted:
      stations_[Index(Edit::FromInFile)] = MetresText(metres + shiftMetres_);
      break;
    case Edit::ToAdjusted:
      stations_[Index(Edit::ToInFile)] = MetresText(metres + shiftMetres_);
      break;
    case Edit::FromInFile:
      stations_[Index(Edit::FromAdjusted)] = MetresText(metres - shiftMetres_);
      break;
    case Edit::ToInFile:
      stations_[Index(Edit::ToAdjusted)] = MetresText(metres - shiftMetres_);
      break;
  }
}

BEREICHSTEXTDATEN BereichstextLogic::Ok(bool ascending) const {
  int from = EntryDecimetres(Station(Edit::FromAdjusted));
  int to = EntryDecimetres(Station(Edit::ToAdjusted));
  // The ends are put in drive direction, because the lists are sorted by `from`. On a descending
  // drive 100 to 200 becomes 200 to 100.
  if (ascending ? from > to : from < to) std::swap(from, to);
  return {from, to, text_, 0};
}

TextListLogic TextListLogic::ForFreeTexts(const std::vector<TEXTDATEN>& texts, int shift) {
  TextListLogic logic(Kind::FreeTexts, shift);
  // Records beyond the table's capacity get no row; Ok appends them again from the list itself.
  const std::size_t n = std::min(texts.size(), static_cast<std::size_t>(kMaxRows));
  for (std::size_t i = 0; i < n; ++i) {
    const TEXTDATEN& t = texts[i];
    logic.rows_.push_back({Metres(t.station),
                           {},
                           MetresText(t.station / 10.0 + logic.shiftMetres_),
                           {},
                           t.text,
                           t.group});
  }
  return logic;
}

TextListLogic TextListLogic::ForRangeTexts(const std::vector<BEREICHSTEXTDATEN>& texts, int shift) {
  TextListLogic logic(Kind::RangeTexts, shift);
  const std::size_t n = std::min(texts.size(), static_cast<std::size_t>(kMaxRows));
  for (std::size_t i = 0; i < n; ++i) {
    const BEREICHSTEXTDATEN& t = texts[i];
    logic.rows_.push_back({Metres(t.from), Metres(t.to),
                           MetresText(t.from / 10.0 + logic.shiftMetres_),
                           MetresText(t.to / 10.0 + logic.shiftMetres_), t.text, t.group});
  }
  return logic;
}

TextListLogic TextListLogic::ForComments(const std::vector<TEXTDATEN>& comments) {
  TextListLogic logic(Kind::Comments, 0);
  const std::size_t n = std::min(comments.size(), static_cast<std::size_t>(kMaxRows));
  for (std::size_t i = 0; i < n; ++i) {
    const TEXTDATEN& t = comments[i];
    // For comments the in-file column shows the record's second station, with no shift applied.
    logic.rows_.push_back({Metres(t.station), {}, Metres(t.second), {}, t.text, t.group});
  }
  return logic;
}

int TextListLogic::VisibleCount() const { return std::min(kVisibleRows, Count() - first_); }

void TextListLogic::Page(PageButton button) {
  // The highest first row still fills the view; a list shorter than the view gives 0.
  const int last = std::max(0, Count() - kVisibleRows);
  switch (button) {
    case PageButton::First:
      first_ = 0;
      return;
    case PageButton::Last:
      first_ = last;
      return;
    case PageButton::Back9:
      first_ -= 9;
      break;
    case PageButton::Back1:
      first_ -= 1;
      break;
    case PageButton::Forward1:
      first_ += 1;
      break;
    case PageButton::Forward9:
      first_ += 9;
      break;
  }
  // Steps may overshoot and are brought back here: nine back from row 4 gives -5 and so 0.
  first_ = std::clamp(first_, 0, last);
}

void TextListLogic::ShowRow(int i) {
  // Near the end of the list the row appears further down instead of at the top, so that the view
  // stays full. An index of -1 shows the start.
  first_ = std::clamp(i, 0, std::max(0, Count() - kVisibleRows));
}

// Goes over the whole table, since the call does not say which row was edited.
void TextListLogic::LeaveStationEdit() {
  if (kind_ == Kind::Comments) return;  // its stations cannot be edited
  for (Row& row : rows_) {
    row.station = CleanStation(row.station);
    if (kind_ == Kind::RangeTexts) {
      row.to = CleanStation(row.to);
    } else if (!row.station.empty()) {
      row.inFile = MetresText(ParsePlainDecimal(row.station) + shiftMetres_);
    }
  }
}

Colour TextListLogic::SwatchColour(const FahrtEinstellungen& settings, int group) {
  // Groups outside 0 to 5 take the colour of group 0.
  return settings.TextFarbe(group >= 0 && group <= 5 ? group : 0);
}

void TextListLogic::Ok(std::vector<TEXTDATEN>& list) const {
  if (kind_ == Kind::Comments) {
    // Comments are matched to their records by position, and only text and group are written back.
    // Clearing a row therefore removes no comment.
    for (std::size_t i = 0; i < rows_.size() && i < list.size(); ++i) {
      list[i].text = std::string(TrimCSpace(rows_[i].text));
      list[i].group = rows_[i].group;
    }
    return;
  }
  if (kind_ != Kind::FreeTexts) return;
  // A row whose station is empty is left out of the rebuilt list, which is how a free text is
  // deleted.
  std::vector<TEXTDATEN> rebuilt;
  for (const Row& row : rows_)
    if (Filled(row.station))
      rebuilt.push_back({StationOf(row.station), 0, std::string(TrimCSpace(row.text)), row.group});
  // Records past what the table holds are kept, not dropped with the table.
  if (list.size() > rows_.size())
    rebuilt.insert(rebuilt.end(), list.begin() + static_cast<std::ptrdiff_t>(rows_.size()),
                   list.end());
  list = std::move(rebuilt);
}

// A range text is dropped if either station is empty. The ends are stored as entered, not put in
// drive direction as BereichstextLogic::Ok does.
void TextListLogic::Ok(std::vector<BEREICHSTEXTDATEN>& list) const {
  if (kind_ != Kind::RangeTexts) return;
  std::vector<BEREICHSTEXTDATEN> rebuilt;
  for (const Row& row : rows_)
    if (Filled(row.station) && Filled(row.to))
      rebuilt.push_back({StationOf(row.station), StationOf(row.to),
                         std::string(TrimCSpace(row.text)), row.group});
  // `list` must be the one the table was built from: its first rows_.size() records are replaced
  // and the rest follow. Emptied rows still count in rows_, so they do not shift where the rest
  // begins.
  if (list.size() > rows_.size())
    rebuilt.insert(rebuilt.end(), list.begin() + static_cast<std::ptrdiff_t>(rows_.size()),
                   list.end());
  list = std::move(rebuilt);
}

void SortInDriveDirection(std::vector<TEXTDATEN>& texts, bool ascending) {
  StableSortBy(texts, ascending, [](const TEXTDATEN& t) { return t.station; });
}

void SortInDriveDirection(std::vector<BEREICHSTEXTDATEN>& texts, bool ascending) {
  StableSortBy(texts, ascending, [](const BEREICHSTEXTDATEN& t) { return t.from; });
}

bool CanInsertFreeText(const CFifo& clicks) { return !clicks.Entry(0).empty(); }

bool CanInsertRangeText(const CFifo& clicks) {
  return !clicks.Entry(0).empty() && !clicks.Entry(1).empty();
}

bool CanEditTextList(const CRilvexDoc& doc, TextListLogic::Kind kind) {
  switch (kind) {
    case TextListLogic::Kind::FreeTexts:
      return !doc.FreeTexts().empty();
    case TextListLogic::Kind::RangeTexts:
      return !doc.RangeTexts().empty();
    case TextListLogic::Kind::Comments:
      return !doc.StarTexts().empty();
  }
  return false;
}

bool InsertFreeText(CRilvexDoc& doc, Prompts& prompts,
                    const std::function<bool(FreierTextLogic&)>& dialog) {
  if (!CanInsertFreeText(doc.Clicks())) {
    prompts.Information(
        "Wählen Sie zuerst durch Mausklick in einem Diagramm die\ngewünschte Position für die "
        "Textbox!"_cp1252);
    return false;
  }
  return InsertFreeTextAt(doc, ParseLeadingInt(doc.Clicks().Entry(0)), prompts, dialog);
}

// Needs no click, as the caller names the station. If the dialog returns false the document is
// left untouched.
bool InsertFreeTextAt(CRilvexDoc& doc, int station, Prompts& prompts,
                      const std::function<bool(FreierTextLogic&)>& dialog) {
  FreierTextLogic logic(station, doc.Drive().KilometrageShift());
  if (!dialog(logic)) return false;
  doc.FreeTexts().push_back(logic.Ok());
  SortInDriveDirection(doc.FreeTexts(), doc.Drive().IsAscending());
  doc.StoreTexts(prompts);
  return true;
}

bool InsertRangeText(CRilvexDoc& doc, Prompts& prompts,
                     const std::function<bool(BereichstextLogic&)>& dialog) {
  if (!CanInsertRangeText(doc.Clicks())) {
    prompts.Information(
        "Wählen Sie zuerst durch 2 Mausklicks den Bereich,\nder mit einer Textbox versehen "
        "werden soll!"_cp1252);
    return false;
  }
  // The clicks may come in either order; Ok sorts the ends once the dialog is accepted.
  BereichstextLogic logic(ParseLeadingInt(doc.Clicks().Entry(0)),
                          ParseLeadingInt(doc.Clicks().Entry(1)), doc.Drive().KilometrageShift());
  if (!dialog(logic)) return false;
  const bool ascending = doc.Drive().IsAscending();
  doc.RangeTexts().push_back(logic.Ok(ascending));
  SortInDriveDirection(doc.RangeTexts(), ascending);
  doc.StoreTexts(prompts);
  return true;
}

std::string RecordsPastTheTableText(std::size_t count) {
  // Taking the smaller value first keeps the unsigned subtraction from wrapping: a count below the
  // limit gives 0.
  const std::size_t rest =
      count - std::min(count, static_cast<std::size_t>(TextListLogic::kMaxRows));
  return "Die Liste enthält "_cp1252 + FormatInt(static_cast<long long>(count)) +
         " Einträge. Bearbeitet werden können hier die ersten "_cp1252 +
         FormatInt(TextListLogic::kMaxRows) + "; die übrigen "_cp1252 +
         FormatInt(static_cast<long long>(rest)) + " bleiben unverändert erhalten."_cp1252;
}

bool EditTextList(CRilvexDoc& doc, TextListLogic::Kind kind, Prompts& prompts,
                  const std::function<bool(TextListLogic&)>& dialog, int showRecord) {
  const int shift = doc.Drive().KilometrageShift();
  // Shared by the three kinds: the list's type selects the matching overload of Ok, and
  // `makeTable` builds the rows.
  const auto run = [&](auto& list, std::string_view emptyMessage, auto makeTable) {
    if (list.empty()) {
      prompts.Information(emptyMessage);
      return false;
    }
    if (list.size() > static_cast<std::size_t>(TextListLogic::kMaxRows))
      prompts.Information(RecordsPastTheTableText(list.size()));
    TextListLogic table = makeTable(list);
    table.ShowRow(showRecord);
    // The dialog works on copies of the records, so returning here discards the edits.
    if (!dialog(table)) return false;
    table.Ok(list);
    doc.StoreTexts(prompts);
    return true;
  };
  switch (kind) {
    case TextListLogic::Kind::FreeTexts:
      return run(doc.FreeTexts(), "Es wurden noch keine freien Textboxen erzeugt",
                 [&](const auto& list) { return TextListLogic::ForFreeTexts(list, shift); });
    case TextListLogic::Kind::RangeTexts:
      return run(doc.RangeTexts(), "Es wurden noch keine Bereichstextboxen erzeugt",
                 [&](const auto& list) { return TextListLogic::ForRangeTexts(list, shift); });
    case TextListLogic::Kind::Comments:
      return run(doc.StarTexts(), "Es wurden keine Messungskommentare gefunden",
                 [](const auto& list) { return TextListLogic::ForComments(list); });
  }
  // Reached only with a value that is none of the enumerators.
  return false;
}

}  // namespace rilvex
