/*
 * Checks that text of no known layout leaves the drive unloaded, with format type 1 and its lines
 * still readable.
 */
#include <gtest/gtest.h>

#include "core/measurement/ReaderTests.h"

namespace rilvex {
namespace {

using testing::Import;

TEST(ImportFile, UnknownLayoutIsRefused) {
  const CMessFahrtDaten drive = Import("just some text\r\n");
  EXPECT_FALSE(drive.IsLoaded());
  EXPECT_EQ(drive.FormatType(), 1);
  EXPECT_EQ(drive.FileLines().ToVector(), (std::vector<std::string>{"just some text"}));
}

}  // namespace
}  // namespace rilvex
