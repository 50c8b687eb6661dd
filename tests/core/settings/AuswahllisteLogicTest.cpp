/*
 * Covers the dialogs around lists of remembered entries: picking one, editing one field by field,
 * and deleting. An entry is a single string with its fields separated by TABs. The list logic
 * works on its own copy of the stored entries, and only Ok carries that copy into the store and
 * its file. Each test starts from the same three entries, which the fixture puts into the store.
 */
#include "settings/AuswahllisteLogic.h"

#include <gtest/gtest.h>

#include "platform/ScriptedPrompts.h"
#include "support/OtherUser.h"
#include "support/TempFolder.h"
#include "text/Cp1252.h"

namespace rilvex {
namespace {

using namespace literals;
using Entries = std::vector<std::string>;

class RecentListDialogs : public testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // Load also tells the store its file: Save and Ok are given no path and write to this one.
    ASSERT_TRUE(recent.Load(dir_ / "recent.txt", prompts));
    recent.Remember("UEB_AUFTRAGGEBER", "",
                    Entries{"Land\tBauamt\tNord", "Stadt\tTiefbau", "Kreis [Süd]"_cp1252});
  }

  ScriptedPrompts prompts;
  CRecentVerwaltung recent;
};

TEST_F(RecentListDialogs, SelectionReturnsTheChosenEntryOrActsAsCancel) {
  const DatensatzAuswahlLogic pick(recent, "UEB_AUFTRAGGEBER");
  EXPECT_EQ(pick.Entries().size(), 3u);
  EXPECT_EQ(pick.Ok(1), "Stadt\tTiefbau");
  // -1 is no selection and 3 is one past the last row; both must give no entry instead of reading
  // outside the list.
  for (const int none : {-1, 3}) EXPECT_EQ(pick.Ok(none), std::nullopt) << none;
  // A list never stored shows no row, not the drop-down's empty choice.
  EXPECT_TRUE(DatensatzAuswahlLogic(recent, "UEB_BAUMASSNAHME").Entries().empty());
}

TEST_F(RecentListDialogs, EditingAnEntry) {
  struct Case {
    const char* what;
    int row;
    Entries fields;  // typed into the edit dialog
    Entries after;
  };
  // Only the edited entry is tidied: its fields are trimmed, square brackets become round ones, a
  // typed TAB becomes a blank so that it cannot split the field, and empty fields at the end are
  // dropped. An entry left empty disappears, and one that now equals another is kept once. In the
  // TAB case only the first field is typed, so "Tiefbau" stays from the old entry.
  const Case cases[] = {
      {"changed",
       1,
       {"Stadt", " Hochbau "},
       {"Land\tBauamt\tNord", "Stadt\tHochbau", "Kreis [Süd]"_cp1252}},
      {"emptied", 0, {"", "", ""}, {"Stadt\tTiefbau", "Kreis [Süd]"_cp1252}},
      {"brackets", 2, {"Kreis [Ost]"}, {"Land\tBauamt\tNord", "Stadt\tTiefbau", "Kreis (Ost)"}},
      {"same as another", 0, {"Stadt", "Tiefbau", ""}, {"Stadt\tTiefbau", "Kreis [Süd]"_cp1252}},
      {"a TAB typed", 1, {"a\tb"}, {"Land\tBauamt\tNord", "a b\tTiefbau", "Kreis [Süd]"_cp1252}},
  };
  for (const Case& c : cases) {
    // Built anew for each case. Ok is not called, so the store still holds the three entries and
    // no case sees the edits of the one before.
    AuswahllisteLogic list(recent, "UEB_AUFTRAGGEBER", 3);
    EintragBearbeitenLogic entry = list.Edit(c.row);
    for (int i = 0; i < static_cast<int>(c.fields.size()); ++i) entry.SetField(i, c.fields[i]);
    list.Replace(c.row, entry);
    EXPECT_EQ(list.Entries(), c.after) << c.what;
  }
}

TEST_F(RecentListDialogs, EntryFieldsFollowTheList) {
  const EintragBearbeitenLogic block("Land\tBauamt", 3);
  EXPECT_EQ(block.Field(0), "Land");
  EXPECT_EQ(block.Field(1), "Bauamt");
  EXPECT_EQ(block.Field(2), "");
  EXPECT_TRUE(block.FieldEnabled(2));
  // The number of fields comes from the list, here 3, and not from the two the entry holds; the
  // valid indexes are 0 to 2.
  EXPECT_FALSE(block.FieldEnabled(3));

  EintragBearbeitenLogic single("Bundesstraße 7"_cp1252, 1);
  EXPECT_FALSE(single.FieldEnabled(1));
  // Setting a field that is not enabled does nothing, so this text must not show up in the entry.
  single.SetField(1, "ignored");
  single.SetField(0, "  B 7  ");
  EXPECT_EQ(single.Entry(), "B 7");
  // An entry of more fields than its list keeps them.
  EXPECT_EQ(EintragBearbeitenLogic("a\tb\tc", 1).Entry(), "a\tb\tc");
}

TEST_F(RecentListDialogs, DeletingAndOkSaveTheList) {
  AuswahllisteLogic list(recent, "UEB_AUFTRAGGEBER", 3);
  // Editing needs exactly one selected row, deleting at least one.
  for (const auto& [rows, edit, remove] : {std::tuple{std::vector<int>{}, false, false},
                                           {std::vector<int>{1}, true, true},
                                           {std::vector<int>{0, 2}, false, true}}) {
    EXPECT_EQ(AuswahllisteLogic::CanEdit(rows), edit) << rows.size();
    EXPECT_EQ(AuswahllisteLogic::CanDelete(rows), remove) << rows.size();
  }
  // The rows are numbered as they were before the call. Removing row 0 first and then counting
  // anew would miss the third entry.
  list.Delete(std::vector<int>{0, 2});
  EXPECT_EQ(list.Entries(), Entries{"Stadt\tTiefbau"});
  // Cancel: the store has not changed.
  EXPECT_EQ(recent.Fill("UEB_AUFTRAGGEBER").size(), 3u);

  ASSERT_TRUE(list.Ok(recent, prompts));
  // A second store reads the file, which shows that Ok wrote it and did not only change the store
  // in memory.
  CRecentVerwaltung reread;
  ASSERT_TRUE(reread.Load(dir_ / "recent.txt", prompts));
  EXPECT_EQ(reread.Fill("UEB_AUFTRAGGEBER"), Entries{"Stadt\tTiefbau"});

  // Every entry deleted: the drop-down offers its one empty choice again.
  AuswahllisteLogic all(reread, "UEB_AUFTRAGGEBER", 3);
  all.Delete(std::vector<int>{0});
  ASSERT_TRUE(all.Ok(reread, prompts));
  EXPECT_EQ(reread.Fill("UEB_AUFTRAGGEBER"), Entries{""});
  EXPECT_TRUE(prompts.Shown().empty());
}

#ifndef _WIN32  // no file size limit to make the save fail
TEST_F(RecentListDialogs, OkThatCannotWriteLeavesTheFileAndTells) {
  // Puts a complete file in place first, so there is something the failed save could damage.
  ASSERT_TRUE(recent.Save(prompts));
  const std::string before = testing::ReadAll(dir_ / "recent.txt");
  AuswahllisteLogic list(recent, "UEB_AUFTRAGGEBER", 3);
  list.Delete(std::vector<int>{0});
  {
    // Limited to this block, so the checks after it run without the size limit.
    const testing::FileSizeLimit full(8);
    EXPECT_FALSE(list.Ok(recent, prompts));
  }
  ASSERT_EQ(prompts.Shown().size(), 1u);
  EXPECT_EQ(prompts.Shown()[0].title, "Fehler 1211");
  EXPECT_EQ(testing::ReadAll(dir_ / "recent.txt"), before);
  EXPECT_EQ(recent.Fill("UEB_AUFTRAGGEBER").size(), 2u);  // the edit stays in memory
}
#endif

}  // namespace
}  // namespace rilvex
