// The user's texts on the diagrams: inserting a free text at a clicked station or a
// range text between two, and the three list dialogs that edit free texts, range texts
// and measurement comments. The Qt dialogs show these texts and pass the input on.
// Stations are decimetres on the adjusted axis; a text "lt. Messfahrt" is the station
// in the file, adjusted + shift, with the drive's kilometrage shift.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "document/RilvexDoc.h"
#include "platform/Prompts.h"
#include "settings/FahrtEinstellungen.h"

namespace rilvex {

// Dialog 154 "freien Text einfügen".
class FreierTextLogic {
 public:
  FreierTextLogic(int station, int shift);

  const std::string& Adjusted() const { return adjusted_; }  // 1031
  const std::string& InFile() const { return inFile_; }      // 1032
  const std::string& Text() const { return text_; }          // 1040
  void SetAdjusted(std::string text) { adjusted_ = std::move(text); }
  void SetInFile(std::string text) { inFile_ = std::move(text); }
  void SetText(std::string text) { text_ = std::move(text); }
  // Focus leaving one station sets the other.
  void LeaveAdjusted();
  void LeaveInFile();

  // The new free text at the adjusted station, truncated to decimetres.
  TEXTDATEN Ok() const;

 private:
  double shiftMetres_;
  std::string adjusted_;
  std::string inFile_;
  std::string text_ = "???";
};

// Dialog 151 "Bereichstext einfügen".
class BereichstextLogic {
 public:
  enum class Edit { FromAdjusted, ToAdjusted, FromInFile, ToInFile };  // 1033 1032 1034 1035

  BereichstextLogic(int from, int to, int shift);

  const std::string& Station(Edit edit) const { return stations_[Index(edit)]; }
  void SetStation(Edit edit, std::string text) { stations_[Index(edit)] = std::move(text); }
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Focus leaving a station rewrites it with one decimal and sets its partner in the row.
  void Leave(Edit edit);

  // Ordered in drive direction: start < end ascending, start > end descending.
  BEREICHSTEXTDATEN Ok(bool ascending) const;

 private:
  static std::size_t Index(Edit edit) { return static_cast<std::size_t>(edit); }

  double shiftMetres_;
  std::string stations_[4];
  std::string text_ = "???";
};

// Dialogs 187 "Freie Texte bearbeiten", 188 "Bereichstexte bearbeiten" and 131
// "Messungskommentare bearbeiten [m]": a table of text rows, 18 of them visible.
// The window writes the user's input into the rows as it is typed.
class TextListLogic {
 public:
  enum class Kind { FreeTexts, RangeTexts, Comments };
  enum class PageButton {
    First,
    Back9,
    Back1,
    Forward1,
    Forward9,
    Last
  };  // 1006 1007 1008 1010 1009 1005
  static constexpr int kVisibleRows = 18;
  static constexpr int kMaxRows = 2048;

  struct Row {
    std::string station;  // a range's start
    std::string to;       // a range's end
    std::string inFile;   // read-only
    std::string toInFile;
    std::string text;
    int group = 0;
  };

  static TextListLogic ForFreeTexts(const std::vector<TEXTDATEN>& texts, int shift);
  static TextListLogic ForRangeTexts(const std::vector<BEREICHSTEXTDATEN>& texts, int shift);
  // The file stations are the comments' own.
  static TextListLogic ForComments(const std::vector<TEXTDATEN>& comments);

  Kind ListKind() const { return kind_; }
  int Count() const { return static_cast<int>(rows_.size()); }
  Row& RowAt(int i) { return rows_[static_cast<std::size_t>(i)]; }
  const Row& RowAt(int i) const { return rows_[static_cast<std::size_t>(i)]; }

  // The first visible row, and how many are visible from it.
  int First() const { return first_; }
  int VisibleCount() const;
  bool PagingShown() const { return Count() > kVisibleRows; }
  void Page(PageButton button);
  // Pages so that row i is visible, as near the top as the table allows.
  void ShowRow(int i);

  // Focus leaving an editable station: every station entry of the table is cleaned
  // and written with one decimal; free texts get their file stations again.
  void LeaveStationEdit();

  // The colour of a row's swatch; a group outside 0 to 5 shows group 0.
  static Colour SwatchColour(const FahrtEinstellungen& settings, int group);

  // OK: the list rebuilt from the rows (free and range texts, a row without its
  // stations deleted), or the comments retexted and recoloured. Records the table
  // could not hold stay as they were, after the rows.
  void Ok(std::vector<TEXTDATEN>& list) const;
  void Ok(std::vector<BEREICHSTEXTDATEN>& list) const;

 private:
  TextListLogic(Kind kind, int shift) : kind_(kind), shiftMetres_(shift / 10.0) {}

  Kind kind_;
  double shiftMetres_;
  std::vector<Row> rows_;
  int first_ = 0;
};

// Stable re-sorting in drive direction after an insertion.
void SortInDriveDirection(std::vector<TEXTDATEN>& texts, bool ascending);
void SortInDriveDirection(std::vector<BEREICHSTEXTDATEN>& texts, bool ascending);

// The view commands. Each runs its dialog through the callback (true for OK) and
// returns true when the view must be redrawn; after OK the ".zi4" holds the change.
bool CanInsertFreeText(const CFifo& clicks);   // 32807
bool CanInsertRangeText(const CFifo& clicks);  // 32808
// The list a command edits is not empty: 32799, 32809, 32780.
bool CanEditTextList(const CRilvexDoc& doc, TextListLogic::Kind kind);
bool InsertFreeText(CRilvexDoc& doc, Prompts& prompts,
                    const std::function<bool(FreierTextLogic&)>& dialog);
// The same at a station of the user's choice, the one under the pointer.
bool InsertFreeTextAt(CRilvexDoc& doc, int station, Prompts& prompts,
                      const std::function<bool(FreierTextLogic&)>& dialog);
bool InsertRangeText(CRilvexDoc& doc, Prompts& prompts,
                     const std::function<bool(BereichstextLogic&)>& dialog);
// 32799, 32809 and 32780; an empty list is told instead. A list longer than the table
// is told before the dialog opens: its records past the table stay as they are.
// `showRecord` pages the table to that record first.
bool EditTextList(CRilvexDoc& doc, TextListLogic::Kind kind, Prompts& prompts,
                  const std::function<bool(TextListLogic&)>& dialog, int showRecord = 0);
// What the user is told about a list of `count` records, more than the table holds.
std::string RecordsPastTheTableText(std::size_t count);

}  // namespace rilvex
