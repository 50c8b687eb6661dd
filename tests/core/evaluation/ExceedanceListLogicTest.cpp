#include "evaluation/ExceedanceListLogic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rilvex {
namespace {

// The fourteen texts of each row joined by "|".
std::vector<std::string> Joined(const ExceedanceListLogic& logic) {
  std::vector<std::string> rows;
  for (const EvaluationRow& row : logic.Rows()) {
    std::string text;
    for (std::size_t i = 0; i < row.s.size(); ++i) text += (i ? "|" : "") + row.s[i];
    rows.push_back(text);
  }
  return rows;
}

// Recent remarks as the profile keeps them.
std::string Entries(std::initializer_list<const char*> entries) {
  std::string text;
  bool first = true;
  for (const char* entry : entries) {
    if (!first) text += '\xBF';
    text += entry;
    first = false;
  }
  return text;
}

constexpr const char* kSeparatorRow = "|||||||||||||";
// A remark of two lines.
const std::string kRiss = "Riss{{CRLF}}links";

class ExceedanceRows : public ::testing::Test {
 protected:
  // Two sections, 35 m and 30 m wide, the second from 50 m; ranges before, between
  // and after the exceedances.
  void Ascending() {
    state_.Set("MANUVONBIS", "0;1000");
    state_.Set("ABSCHNITTE", "[0|350|40|10|||1||||][500|300|40|10|||1||||]");
    list_.SetAscending(true);
    ranges_.SetAscending(true);
    list_.Add(200, 61, 2, -1.0, 2, true);
    list_.Add(100, 55, 1, 0.0, 1, true);
    list_.Add(120, 58, 1, 12.0, 1, false);
    list_.Add(600, 70, 3, 42.5, 3, true);
    list_.SetRemark(100, RemarkEntry(kRiss, true));
    ranges_.Add(50, 80, "vor");
    ranges_.Add(180, 150, "Baustelle{{CRLF}}rechts");
    ranges_.Add(700, 750, "");
  }

  CBearbeitungsstand state_;
  ExceedanceList list_;
  ExcludedRanges ranges_;
  ExceedanceListLogic logic_;
};

TEST_F(ExceedanceRows, AscendingDriveWithRangesAndASectionChange) {
  Ascending();
  logic_.Fill(state_, list_, ranges_);
  const std::vector<std::string> expected = {
      "0|vor||||1||5.0 - 8.0|50|||--|--|--",
      "|Riss{{CRLF}}links|1|1||1|1|10.0|100|3.50|5.5|1|1|",
      "|||0||2|1|12.0|120|3.50|5.8|1|1|12.0",
      "1|Baustelle{{CRLF}}rechts||||3||15.0 - 18.0|150|||--|--|--",
      "|||1||3|2|20.0|200|3.50|6.1|2|4|",
      kSeparatorRow,
      "|||1||4|3|60.0|600|3.00|7.0|3|9|42.5",
      kSeparatorRow,  // the range after the last exceedance is not listed
  };
  EXPECT_EQ(Joined(logic_), expected);

  const std::vector<EvaluationRow>& rows = logic_.Rows();
  EXPECT_TRUE(rows[0].IsRange());
  EXPECT_FALSE(rows[0].Considered());
  EXPECT_TRUE(rows[1].Considered());
  EXPECT_FALSE(rows[2].Considered());
  EXPECT_TRUE(rows[5].IsSeparator());
  EXPECT_FALSE(rows[5].Considered());
  EXPECT_EQ(EvaluationCellText(rows[1], 1), "Riss links");
  EXPECT_EQ(EvaluationCellText(rows[3], 7), "15.0 - 18.0");

  ExceedanceList none;
  logic_.Fill(state_, none, ranges_);
  EXPECT_TRUE(logic_.Rows().empty());
}

TEST_F(ExceedanceRows, DescendingDriveListsEveryRangeUpToTheFirstExceedanceBeforeIt) {
  state_.Set("MANUVONBIS", "1000;0");
  state_.Set("ABSCHNITTE", "[1000|350|40|10|||1||||][500|300|40|10|||1||||]");
  list_.SetAscending(false);
  ranges_.SetAscending(false);
  for (const int station : {300, 900, 800}) list_.Add(station, 60, 2, -1.0, 1, true);
  ranges_.Add(920, 950, "oben");  // starts above the first exceedance: never listed
  ranges_.Add(850, 820, "");
  ranges_.Add(100, 200, "unten");
  logic_.Fill(state_, list_, ranges_);
  const std::vector<std::string> expected = {
      "1|||||1||85.0 - 82.0|850|||--|--|--",
      "2|unten||||1||20.0 - 10.0|200|||--|--|--",
      "|||1||1|1|90.0|900|3.50|6.0|2|4|",
      "|||1||2|1|80.0|800|3.50|6.0|2|4|",
      kSeparatorRow,
      "|||1||3|1|30.0|300|3.00|6.0|2|4|",
      kSeparatorRow,
  };
  EXPECT_EQ(Joined(logic_), expected);
}

TEST_F(ExceedanceRows, F7TakesTheRowAboveAndClosingWritesEveryRowBack) {
  Ascending();
  logic_.Fill(state_, list_, ranges_);
  const auto considered = [&](int station) {
    for (const UEBERSCHREITUNG& e : list_.Items())
      if (e.station == station) return e.considered;
    ADD_FAILURE() << station;
    return false;
  };
  // Row 2 (12.0 m, not considered) takes remark, flag and considered of 10.0 m, and the
  // list has them at once.
  EXPECT_TRUE(logic_.TakeFromRowAbove(2, list_));
  EXPECT_EQ(logic_.Rows()[2].s[1], "Riss{{CRLF}}links");
  EXPECT_EQ(logic_.Rows()[2].s[2], "1");
  EXPECT_EQ(logic_.Rows()[2].s[3], "1");
  EXPECT_TRUE(considered(120));
  EXPECT_EQ(list_.Remark(120), kRiss + '\xBF' + "1");  // as F7 writes it, no second mark
  EXPECT_EQ(list_.DiagramLabel(120), "Riss");

  // Right below a separator row (6) or a range row (1, 4) there is no exceedance of the
  // section above to take: the remark stays, the row still counts.
  list_.SetRemark(600, RemarkEntry("alt", false));
  logic_.Fill(state_, list_, ranges_);
  for (const int row : {1, 4, 6}) {
    const EvaluationRow before = logic_.Rows()[row];
    EXPECT_FALSE(logic_.TakeFromRowAbove(row, list_)) << row;
    EXPECT_EQ(logic_.Rows()[row].s, before.s) << row;
  }
  EXPECT_EQ(list_.Remark(600), RemarkEntry("alt", false));
  EXPECT_TRUE(considered(600));

  // Nothing to take for the first row, and nothing into a separator or range row.
  EXPECT_FALSE(logic_.TakeFromRowAbove(0, list_));
  EXPECT_FALSE(logic_.TakeFromRowAbove(5, list_));
  EXPECT_FALSE(logic_.TakeFromRowAbove(3, list_));
  EXPECT_FALSE(logic_.TakeFromRowAbove(99, list_));

  // A remark from the editor, then closing.
  logic_.SetRemark(4, "Naht [alt]", false, list_);
  EXPECT_EQ(list_.Remark(200), RemarkEntry("Naht (alt)", false));
  logic_.SetRemark(6, "", false, list_);
  logic_.WriteBack(list_);
  EXPECT_TRUE(considered(120));
  EXPECT_TRUE(considered(600));
  EXPECT_EQ(list_.Remark(600), "");  // empty text and flag remove the entry
  EXPECT_EQ(list_.Remark(100), RemarkEntry(kRiss, true));
  EXPECT_EQ(list_.Remark(120), RemarkEntry(kRiss, true));
  EXPECT_EQ(list_.Remark(200), RemarkEntry("Naht (alt)", false));
}

TEST_F(ExceedanceRows, ConsideredTogglesForTheSelectedExceedancesAtOnce) {
  Ascending();
  logic_.Fill(state_, list_, ranges_);
  const auto flags = [&] {
    std::string seen;
    for (const UEBERSCHREITUNG& e : list_.Items()) seen += e.considered ? '1' : '0';
    return seen;
  };
  ASSERT_EQ(flags(), "1011");  // 10.0, 12.0, 20.0, 60.0 m
  // One of the selection left out: all counted; then all left out. Range and separator
  // rows in the selection change nothing.
  const std::vector<int> selected = {0, 1, 2, 5, 6};
  EXPECT_TRUE(logic_.ToggleTarget(selected));
  EXPECT_TRUE(logic_.ToggleConsidered(selected, list_));
  EXPECT_EQ(flags(), "1111");
  EXPECT_TRUE(logic_.ToggleConsidered(selected, list_));
  EXPECT_EQ(flags(), "0010");
  for (const int row : {1, 2, 6}) EXPECT_FALSE(logic_.Rows()[row].Considered());
  EXPECT_TRUE(logic_.Rows()[0].IsRange());

  // The check column sets one row; no change and no exceedance row say false.
  EXPECT_TRUE(logic_.SetConsidered(6, true, list_));
  EXPECT_FALSE(logic_.SetConsidered(6, true, list_));
  EXPECT_FALSE(logic_.SetConsidered(5, false, list_));
  EXPECT_FALSE(logic_.SetConsidered(3, false, list_));
  EXPECT_FALSE(logic_.ToggleConsidered({3, 5, 42}, list_));
  EXPECT_EQ(flags(), "0011");
  // What the rows show is what the list holds after a refill.
  logic_.Fill(state_, list_, ranges_);
  EXPECT_TRUE(logic_.Rows()[6].Considered());
  EXPECT_FALSE(logic_.Rows()[1].Considered());
}

TEST_F(ExceedanceRows, EditedRangeUpdatesItsRow) {
  Ascending();
  logic_.Fill(state_, list_, ranges_);
  logic_.SetRange(3, {140, 190, "neu"});
  EXPECT_EQ(logic_.Rows()[3].s[7], "14.0 - 19.0");
  EXPECT_EQ(logic_.Rows()[3].s[8], "140");
  EXPECT_EQ(logic_.Rows()[3].s[1], "neu");
}

TEST(RemarkEditor, UpAndDownWalkTheRecentRemarksRound) {
  RemarkEditorLogic editor("Riss{{CRLF}}links", Entries({"A", "B{{CRLF}}b", "", "C"}));
  EXPECT_EQ(editor.InitialText(), "Riss\r\nlinks");
  struct Step {
    bool down;
    int position;
    std::optional<std::string> text;
  };
  const Step steps[] = {
      {true, 0, "A"}, {true, 1, "B\r\nb"}, {true, 2, std::nullopt},  {true, 3, "C"},
      {true, 0, "A"}, {false, 3, "C"},     {false, 2, std::nullopt}, {false, 1, "B\r\nb"},
  };
  for (const Step& step : steps) {
    const std::optional<std::string> text = step.down ? editor.Down() : editor.Up();
    EXPECT_EQ(editor.Position(), step.position);
    EXPECT_EQ(text, step.text) << step.position;
  }
  RemarkEditorLogic first("", Entries({"A", "B"}));
  EXPECT_EQ(first.Up(), "A");  // from no position both go to the first entry
  RemarkEditorLogic none("", "");
  EXPECT_EQ(none.Recent().size(), 1u);
  EXPECT_EQ(none.Down(), std::nullopt);
  EXPECT_EQ(none.Up(), std::nullopt);
}

TEST(RemarkEditor, ResultAndNewRecentList) {
  const std::string longLine(300, 'x');
  const struct {
    std::string edited;
    std::string stored;
  } results[] = {
      {"  Riss\nlinks  ", "Riss{{CRLF}}links"},
      {"\r\n\r\nA\r\n", "A"},
      {longLine + "\r\nB", std::string(254, 'x') + "{{CRLF}}B"},
      {"", ""},
  };
  for (const auto& c : results) EXPECT_EQ(RemarkEditorLogic::Result(c.edited), c.stored);

  const std::string eleven = Entries({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"});
  const struct {
    std::string recent;
    std::string result;
    std::string expected;
  } lists[] = {
      {eleven, "C", Entries({"C", "A", "B", "D", "E", "F", "G", "H", "I", "J"})},
      {eleven, "", Entries({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"})},
      {Entries({"A", "B"}), "A", Entries({"A", "B"})},
      {"", "X", "X"},
      {"", "", ""},
      {Entries({"A", "", "B", ""}), "N", Entries({"N", "A", "B"})},
  };
  for (const auto& c : lists)
    EXPECT_EQ(RemarkEditorLogic(c.result, c.recent).NewRecent(c.result), c.expected) << c.result;
}

}  // namespace
}  // namespace rilvex
