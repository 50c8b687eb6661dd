#include "text/TextLines.h"

#include <gtest/gtest.h>

namespace rilvex {
namespace {

TEST(TextLines, CrLfAndLfEndLines) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(SplitTextLines("table\r\n/table\r\n"), (Lines{"table", "/table"}));
  EXPECT_EQ(SplitTextLines("a\nb"), (Lines{"a", "b"}));            // a last line without end
  EXPECT_EQ(SplitTextLines("a\rb\r\n\r\n"), (Lines{"a\rb", ""}));  // a lone CR stays
  EXPECT_EQ(SplitTextLines(""), Lines{});
}

}  // namespace
}  // namespace rilvex
