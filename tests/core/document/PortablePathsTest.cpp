// Folders and file names with umlauts and spaces, CR LF files and Windows-1252 texts
// through a whole open, edit, close and reopen, as on a Windows desktop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SampleGenerator.h"
#include "document/RilvexDoc.h"
#include "platform/ScriptedPrompts.h"
#include "support/TempFolder.h"
#include "text/Cp1252.h"

namespace rilvex {
namespace {

namespace fs = std::filesystem;
using namespace literals;

class PortablePaths : public testing::TempFolderTest {
 protected:
  bool Open(CRilvexDoc& doc, const fs::path& path) {
    DocumentHost host{prompts_, defaults_, [](VorabanpassungenLogic& d) { return d.Ok(); }};
    return doc.Open(path, host);
  }
  ScriptedPrompts prompts_;
  FahrtEinstellungen defaults_;
};

TEST_F(PortablePaths, UmlautsAndSpacesInFolderAndName) {
  struct Case {
    const char8_t* folder;
    const char8_t* name;
    samplegen::Layout layout;
  };
  for (const Case c : {Case{u8"Straße München", u8"Fahrt Nr. 1 (Öl).exp", samplegen::Layout::IMEXPORT001},
                       Case{u8"Prüfung 2024 - A7", u8"Ä ö ü ß.csv", samplegen::Layout::DatumColumns},
                       Case{u8"plain", u8"drive.pbs", samplegen::Layout::PM01BS02}}) {
    const fs::path folder = dir_ / fs::path(c.folder);
    const fs::path file = folder / fs::path(c.name);
    SCOPED_TRACE(::testing::Message() << file.u8string().size() << " bytes of path");
    fs::create_directories(folder);
    // CR LF, as the instrument's software writes on Windows.
    std::ofstream(file, std::ios::binary)
        << samplegen::GenerateSample({.layout = c.layout, .points = 1200, .lfOnly = false});
    const std::string text = "Brücke über die Straße, 25 €"_cp1252;
    {
      CRilvexDoc doc;
      ASSERT_TRUE(Open(doc, file)) << (prompts_.Shown().empty() ? "" : prompts_.Shown().back().text);
      EXPECT_EQ(doc.FilePath(), file);
      const std::u8string name(c.name);
      EXPECT_EQ(doc.Title(), Utf8ToCp1252(std::string(name.begin(), name.end())));
      EXPECT_GT(doc.Drive().DisplayedCount(), 0);
      doc.FreeTexts().push_back({500, 0, text, 2});
      ASSERT_TRUE(doc.Close(prompts_));
    }
    fs::path zi4 = file;
    zi4 += ".zi4";
    ASSERT_TRUE(fs::exists(zi4));
    // Written in Windows-1252 with CR LF, whatever the system's own encoding.
    const std::string stored = testing::ReadAll(zi4);
    EXPECT_NE(stored.find("\r\n"), std::string::npos);
    EXPECT_NE(stored.find("Br\xFC"
                          "cke"),
              std::string::npos);
    CRilvexDoc again;
    ASSERT_TRUE(Open(again, file));
    EXPECT_FALSE(again.WasNewFile());
    ASSERT_EQ(again.FreeTexts().size(), 1u);
    EXPECT_EQ(again.FreeTexts()[0].text, text);
    EXPECT_EQ(again.FreeTexts()[0].group, 2);
    ASSERT_TRUE(again.Close(prompts_));
    std::error_code ignored;
    EXPECT_FALSE(fs::exists(CRilvexDoc::LockPath(file), ignored));
  }
}

// The title is the file name in Windows-1252, as every text the program shows and prints.
TEST_F(PortablePaths, TitleIsTheFileNameInWindows1252) {
  struct Case {
    fs::path name;
    std::string title;
  };
  std::vector<Case> cases{{fs::path(u8"Straße Nr 1.exp"), "Stra\xDF" "e Nr 1.exp"},
                          {fs::path(u8"A7 – km 12.exp"), "A7 \x96 km 12.exp"}};
#ifndef _WIN32
  // Names that are no UTF-8 are most likely Windows-1252 already; a backslash ends a folder.
  cases.push_back({fs::path(std::string("Stra\xDF" "e.exp")), "Stra\xDF" "e.exp"});
  cases.push_back({fs::path(std::string("C:\\Daten\\fahrt.exp")), "fahrt.exp"});
#endif
  const std::string drive = samplegen::GenerateSample({.layout = samplegen::Layout::IMEXPORT001});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const fs::path file = dir_ / c.name;
    std::ofstream(file, std::ios::binary) << drive;
    CRilvexDoc doc;
    ASSERT_TRUE(Open(doc, file));
    EXPECT_EQ(doc.Title(), c.title);
  }
}

}  // namespace
}  // namespace rilvex
