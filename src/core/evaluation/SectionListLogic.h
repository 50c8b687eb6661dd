// The two dialogs of the route sections: the list "Streckenabschnitte bearbeiten"
// (CBreitenaendernDlg) and the editor of one section "Streckenabschnitt bearbeiten"
// (CBreiteAendernDlg). The Qt dialogs show these texts and pass the input on; both work
// on copies, and only the list's Ok text reaches the document, through SetSections.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "editstate/Bearbeitungsstand.h"
#include "evaluation/Abschnitte.h"
#include "measurement/MessFahrtDaten.h"
#include "platform/Prompts.h"

namespace rilvex {

// The editor of one section.
class BreiteAendernLogic {
 public:
  enum Field : int {
    kPosition,  // m
    kWidth,     // cm
    kLimit,     // mm
    kReserved,  // mm, shown nowhere
    kFactorK,
    kUnitPrice,
    kSurface,
    kMeanSpeed,  // read-only
    kVarK,       // read-only
    kFields
  };

  struct Setup {
    std::string sectionFields;  // the eleven "|"-fields of the section
    bool isNew = false;
    bool isFirst = false;
    int lowerBound = 0;  // dm; the position must lie strictly between the bounds
    int upperBound = 0;
    int rangeStart = 0;           // dm, the first section's position
    std::string documentSurface;  // the surface "Standard" stands for
    // Several rows edited at once, shown with the first one's values: each keeps its
    // position and lane width, and takes what SeveralTake() says.
    int sectionCount = 1;
  };

  explicit BreiteAendernLogic(Setup setup);

  const std::string& Text(Field field) const { return texts_[Index(field)]; }
  void SetText(Field field, std::string text) { texts_[Index(field)] = std::move(text); }
  bool Evaluate() const { return evaluate_; }
  void SetEvaluate(bool on) { evaluate_ = on; }
  // Lane width, limit, k, unit price and road surface are edited only for an evaluated section.
  bool EvaluationFieldsEnabled() const { return evaluate_; }
  // The first section starts at the range start: no position to type, no quick-fill;
  // nor has an edit of several sections one position.
  bool Several() const { return setup_.sectionCount > 1; }
  bool PositionReadOnly() const { return setup_.isFirst || Several(); }
  bool QuickFillShown() const { return !PositionReadOnly(); }
  bool WidthReadOnly() const { return Several(); }
  // What the editor says when it edits several sections; empty for one.
  std::string SeveralNote() const;
  bool IsNew() const { return setup_.isNew; }

  // A quick-fill button for a click station ("%ld" dm, empty for none): its caption,
  // whether it can be pressed, and what pressing puts into the position field.
  static std::string QuickFillCaption(std::string_view click);
  static bool QuickFillEnabled(std::string_view click) { return !click.empty(); }
  void QuickFill(std::string_view click);

  // The drop-down beside the road surface: "Standard", then the surface names from
  // index 1 of the table; the entry equal to the surface field, else "Standard" (0).
  static const std::vector<std::string>& SurfaceChoices();
  int SurfaceChoice() const;
  void ChooseSurface(int choice);

  // When a field loses the focus: every numeric field cleaned, an empty one kept empty.
  void Normalise();

  // False, with the message shown, when the position is not strictly between the bounds.
  bool Ok(Prompts& prompts);
  // The edited section's fields: "%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s".
  std::string Result() const;

 private:
  static std::size_t Index(Field field) {
    return field >= 0 && field < kFields ? static_cast<std::size_t>(field) : 0;
  }

  Setup setup_;
  std::array<std::string, kFields> texts_;
  bool evaluate_ = true;
  std::string speedSd_;  // carried unchanged
};

// The list of sections.
class BreitenaendernLogic {
 public:
  static constexpr int kColumns = 10;
  using Row = std::array<std::string, kColumns>;

  // The range as the dialog is handed it: metre texts with one decimal.
  BreitenaendernLogic(std::string_view sectionsText, std::string_view rangeStartMetres,
                      std::string_view rangeEndMetres, const CMessFahrtDaten& drive,
                      std::string documentSurface);
  // For the document's sections, range and road surface.
  BreitenaendernLogic(const CBearbeitungsstand& state, const CMessFahrtDaten& drive);

  int RowCount() const { return static_cast<int>(list_.Sections().size()); }
  std::vector<Row> Rows() const;
  const AbschnittListe& List() const { return list_; }

  // "Bearbeiten" on a row; "Neu" with the selected row (-1: none).
  BreiteAendernLogic::Setup EditSetup(int row) const;
  BreiteAendernLogic::Setup NewSetup(int selectedRow) const;
  // "Bearbeiten" on several selected rows: the first one's values for all of them.
  BreiteAendernLogic::Setup EditSetup(const std::vector<int>& rows) const;
  // The editor's result put in place, the list stored again; Insert returns its row.
  void Replace(int row, std::string_view fields);
  // The result of an edit of several rows: each keeps its position, lane width and
  // statistics and takes the evaluate flag and, when evaluated, limit, k, unit price and
  // road surface. The list is stored once.
  void ReplaceSeveral(const std::vector<int>& rows, std::string_view fields);
  std::size_t Insert(std::string_view fields);
  // Where a new section starting at `start` (dm) goes.
  std::size_t InsertionRow(int start) const;
  // The first row is refused with a message, any other removed after the question; true
  // when a row went.
  bool Delete(int row, Prompts& prompts);

  // The text handed back on OK.
  std::string Ok();

 private:
  std::string SectionFields(int row) const;

  const CMessFahrtDaten& drive_;
  AbschnittListe list_;
  std::string documentSurface_;
};

}  // namespace rilvex
