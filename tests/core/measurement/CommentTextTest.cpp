#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "measurement/Messung.h"

namespace rilvex {
namespace {

TEST(CommentText, CopiesOwnTheirTextAndEmptyTextsHoldNone) {
  MESSUNG a;
  a.comment = std::string("Schacht");
  MESSUNG b = a;
  b.comment =
      "Br\xFC"
      "cke";
  EXPECT_EQ(a.comment, "Schacht");
  EXPECT_EQ(b.comment, std::string("Br\xFC"
                                   "cke"));
  b = a;
  EXPECT_EQ(b.comment, a.comment);
  // An empty text is no text: no comment is told from one set to "".
  b.comment = std::string_view();
  EXPECT_TRUE(b.comment.empty());
  EXPECT_EQ(b.comment, "");
  EXPECT_EQ(b.comment.size(), 0u);
  MESSUNG moved = std::move(a);
  EXPECT_EQ(moved.comment.str(), "Schacht");
}

TEST(CommentText, TakesAPartOfItself) {
  CommentText c = "  Messunterbrechung  ";
  const std::string_view inner = c.view().substr(2, 18);
  c = inner;
  EXPECT_EQ(c, "Messunterbrechung ");
  c = c;  // self-assignment keeps the text
  EXPECT_EQ(std::string(c), "Messunterbrechung ");
}

}  // namespace
}  // namespace rilvex
