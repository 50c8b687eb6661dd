/*
 * Tests the splitting of separated text and the reading of delimited groups. FieldAt and GroupAt
 * look up one piece by its index and give an empty text past the end, while SplitFields,
 * SplitFirstFields and AllGroups gather the pieces as views. The indexed functions are the
 * reference for the gathering ones, with SplitFirstFields compared by way of SplitFields.
 */
#include "text/Fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <span>

namespace rilvex {
namespace {

TEST(Fields, FieldAt) {
  struct Case {
    std::string text;
    char separator;
    std::vector<std::string> fields;  // fields 0, 1, ... then one past the end
  };
  const Case cases[] = {
      {"1;2", ';', {"1", "2", "", ""}},       {";x", ';', {"", "x", ""}}, {"", ';', {"", ""}},
      {"a;;b;", ';', {"a", "", "b", "", ""}}, {"a|b", ';', {"a|b", ""}},
  };
  for (const auto& c : cases) {
    for (std::size_t n = 0; n < c.fields.size(); ++n)
      EXPECT_EQ(FieldAt(c.text, c.separator, static_cast<int>(n)), c.fields[n])
          << c.text << " " << n;
  }
  // A negative index gives the same empty text as one past the end.
  EXPECT_EQ(FieldAt("a;b", ';', -1), "");
}

TEST(Fields, FieldAtSeparatorAndCount) {
  EXPECT_EQ(FieldAtSeparator("a||b||c", "||", 1), "b");
  EXPECT_EQ(FieldAtSeparator("a||b||c", "||", 2), "c");
  EXPECT_EQ(FieldAtSeparator("a||b||c", "||", 3), "");
  // The leftmost separator is taken, so the third bar belongs to the next field.
  EXPECT_EQ(FieldAtSeparator("a|||b", "||", 1), "|b");
  EXPECT_EQ(FieldAtSeparator("abc", "", 0), "abc");
  EXPECT_EQ(FieldAtSeparator("abc", "", 1), "");

  EXPECT_EQ(FieldCount("1;2", ";"), 2);
  EXPECT_EQ(FieldCount("", ";"), 1);
  EXPECT_EQ(FieldCount(";;", ";"), 3);
  EXPECT_EQ(FieldCount("aaaa", "aa"), 3);  // occurrences do not overlap
  EXPECT_EQ(FieldCount("abc", ""), 1);
}

// The word-at-a-time split gives FieldAt's fields, whatever the bytes.
TEST(Fields, SplitFieldsAgreesWithFieldAt) {
  std::mt19937 random(5);
  // The bytes next to ';' (0x3B), and 0xBB, which differs from it only in the top bit, are those a
  // test of several bytes at once could take for a separator. Lengths of 0 to 39 cover texts
  // shorter than a machine word as well as several words with a remainder.
  const char alphabet[] = {';', ';', 'a', '\0', '\xBB', '\x3A', '\x3C', '\xFF', '\x80'};
  std::vector<std::string_view> fields;
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 40, ' ');
    for (char& c : text) c = alphabet[random() % sizeof alphabet];
    // The vector is reused, so SplitFields has to replace its contents; the views point into text
    // and are valid only within the round.
    SplitFields(text, ';', fields);
    ASSERT_EQ(static_cast<int>(fields.size()), FieldCount(text, ";"));
    for (std::size_t n = 0; n < fields.size(); ++n)
      ASSERT_EQ(fields[n], FieldAt(text, ';', static_cast<int>(n)));
  }
}

// The leading fields are SplitFields' fields, and the count tells "more" apart.
TEST(Fields, SplitFirstFieldsAgreesWithSplitFields) {
  std::mt19937 random(6);
  const char alphabet[] = {';', ';', 'a', '\0', '\xBB', '\x3B', '\x3A', '\xFF', ' '};
  std::vector<std::string_view> all;
  std::array<std::string_view, 9> first;
  for (int round = 0; round < 20000; ++round) {
    std::string text(random() % 40, ' ');
    for (char& c : text) c = alphabet[random() % sizeof alphabet];
    SplitFields(text, ';', all);
    const std::size_t capacity = random() % (first.size() + 1);
    const std::size_t count = SplitFirstFields(text, ';', std::span(first.data(), capacity));
    // With five fields and room for three the count is 4, meaning that more follow; with exactly
    // three fields it is 3.
    ASSERT_EQ(count, std::min(all.size(), capacity + 1)) << text << " " << capacity;
    for (std::size_t n = 0; n < std::min(all.size(), capacity); ++n)
      ASSERT_EQ(first[n], all[n]) << text << " " << n;
  }
}

TEST(Fields, GroupAt) {
  struct Case {
    std::string text;
    std::string open;
    std::string close;
    std::vector<std::string> groups;  // groups 0, 1, ... then the empty text
  };
  // Each opening delimiter starts a group that runs to the next closing one: [a[b]c] gives a[b and
  // then b. With equal delimiters a bar closes one group and opens the next.
  const Case cases[] = {
      {"[a][b]", "[", "]", {"a", "b", ""}},
      {"[a[b]c]", "[", "]", {"a[b", "b", ""}},
      {"[a", "[", "]", {""}},
      {"a]", "[", "]", {""}},
      {"[]", "[", "]", {"", ""}},
      {"<<x>><<y>>", "<<", ">>", {"x", "y", ""}},
      {"|a|b|", "|", "|", {"a", "b", ""}},
      {"[a]", "", "]", {""}},
  };
  for (const auto& c : cases) {
    for (std::size_t n = 0; n < c.groups.size(); ++n)
      EXPECT_EQ(GroupAt(c.text, c.open, c.close, static_cast<int>(n)), c.groups[n])
          << c.text << " " << n;
  }
}

// The one-pass list holds exactly what GroupAt gives for n = 0, 1, ... up to the first
// n it has none for, nested and overlapping delimiters included.
TEST(Fields, AllGroupsAsGroupAt) {
  const std::string texts[] = {"[a][b]",   "[a[b]c]",    "[[[x]]]",  "[a",    "a]",   "[]",
                               "[][[]]x[", "<<x>><<y>>", "<<<a>>>>", "|a|b|", "||||", "[a]b]c[d]"};
  const std::pair<std::string, std::string> delimiters[] = {
      {"[", "]"}, {"<<", ">>"}, {"|", "|"}, {"<<<", ">>>"}, {"", "]"}};
  for (const std::string& text : texts) {
    for (const auto& [open, close] : delimiters) {
      const std::vector<std::string_view> groups = AllGroups(text, open, close);
      for (std::size_t n = 0; n < groups.size(); ++n)
        EXPECT_EQ(groups[n], GroupAt(text, open, close, static_cast<int>(n))) << text << " " << n;
      // Past the list GroupAt has nothing either.
      EXPECT_EQ(GroupAt(text, open, close, static_cast<int>(groups.size())), "") << text;
    }
  }
}

}  // namespace
}  // namespace rilvex
