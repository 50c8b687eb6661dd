/*
 * Tests how settings, label texts and recently used entries are stored and read back. Profile
 * tests use a MemoryProfile: values are written, looked up under their keys and loaded into a
 * second object for comparison. File tests work in the folder dir_, and those for the recent lists
 * pass a ScriptedPrompts whose Shown() tells which messages a failure raised. Load has to come
 * before Save there, because Save is given no path of its own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/MemoryProfile.h"
#include "platform/ScriptedPrompts.h"
#include "settings/ApplicationContext.h"
#include "settings/DetectionMode.h"
#include "support/OtherUser.h"
#include "support/TempFolder.h"
#include "text/Cp1252.h"

namespace rilvex {
namespace {

using namespace literals;
namespace fs = std::filesystem;

using testing::ReadAll;

using TempDir = testing::TempFolderTest;

TEST(FahrtEinstellungen, BuiltInDefaultsFromAnEmptyProfile) {
  MemoryProfile empty;
  FahrtEinstellungen settings;
  // A value set beforehand shows that LoadProfile writes the default over an entry the profile
  // lacks; otherwise an entry left untouched would pass as well.
  settings.SetNumber(3, 99);
  settings.LoadProfile(empty);
  // Indexed by entry number. Colours hold red in the lowest byte, then green, then blue: entry 2
  // is 7935 = 30 * 256 + 255, which Farbe(2) returns as Rgb(255, 30, 0).
  const int numbers[] = {0,        12583104, 7935,     12459520, 33023,    65280, 32768, 16744448,
                         12632256, 0,        12583104, 7935,     12459520, 33023, 65280, 10,
                         10,       10,       10,       10,       10,       10,    10,    10,
                         0,        1,        0,        0,        1,        0,     0};
  for (int i = 0; i < 31; ++i) EXPECT_EQ(settings.Number(i), numbers[i]) << i;
  EXPECT_EQ(settings.NrAuswertung(), "1");
  EXPECT_EQ(settings.NrDiagramme(), "2");
  EXPECT_EQ(settings.Waehrung(), 0);
  EXPECT_EQ(settings.Farbe(1), Colour::Rgb(192, 0, 192));
  EXPECT_EQ(settings.Farbe(2), Colour::Rgb(255, 30, 0));
  EXPECT_EQ(settings, FahrtEinstellungen());
}

TEST(FahrtEinstellungen, ProfileEntriesOneByOne) {
  MemoryProfile profile;
  // Dicke3 belongs to entry 18; a profile with this one key changes that entry and leaves the
  // others at their defaults.
  profile.SetInt("Dicken", "Dicke3", 20);
  FahrtEinstellungen settings;
  settings.LoadProfile(profile);
  FahrtEinstellungen expected;
  expected.SetNumber(18, 20);
  EXPECT_EQ(settings, expected);

  // Every entry goes to its own key and comes back.
  FahrtEinstellungen changed;
  // Each entry gets a different number, so two entries sharing or swapping a key would show:
  // linkerRand must hold 1000 + 24 and Waerung 1000 + 33.
  for (int i = 0; i < FahrtEinstellungen::kCount; ++i) changed.SetNumber(i, 1000 + i);
  changed.SetText(FahrtEinstellungen::kNrAuswertung, "3a");
  changed.SetText(FahrtEinstellungen::kNrDiagramme, "Anl. 4");
  MemoryProfile stored;
  changed.SaveProfile(stored);
  EXPECT_EQ(stored.GetInt("Druck", "linkerRand", 0), 1024);
  EXPECT_EQ(stored.GetInt("Sonstiges", "Waerung", 0), 1033);
  EXPECT_EQ(stored.GetString("Sonstiges", "NrAusWertung", ""), "3a");
  FahrtEinstellungen reloaded;
  reloaded.LoadProfile(stored);
  EXPECT_EQ(reloaded, changed);
}

TEST(FahrtEinstellungen, WidthSteps) {
  EXPECT_EQ(WidthStepIndex(5), 0);
  EXPECT_EQ(WidthStepIndex(20), 2);
  EXPECT_EQ(WidthStepIndex(40), 4);
  EXPECT_EQ(WidthStepIndex(15), 0);  // not a step: shown as the first
  EXPECT_EQ(WidthSteps()[0].label, "dünn"_cp1252);
  EXPECT_EQ(SettingEntries()[30].editStateKey, "NEGWERTENULL");
  EXPECT_EQ(SettingEntries()[17].profileKey, "Dicke2");
}

TEST(ProfileValues, Defaults) {
  MemoryProfile profile;
  EXPECT_EQ(profile_values::DiagrammeProSeite(profile), 3);
  // The second argument is the fallback for a mode the profile lacks, as is the folder passed for
  // the import path below.
  EXPECT_EQ(profile_values::LastTpEbene(profile, DetectionMode::Adjacent2mBins),
            DetectionMode::Adjacent2mBins);
  EXPECT_EQ(profile_values::LastFileOpen(profile), "");
  EXPECT_EQ(profile_values::LetzterImportPfad(profile, "/home/x/"), "/home/x/");
  profile_values::SetOldVPath(profile, 2, "/m/v.dat");
  EXPECT_EQ(profile.GetString("Sonstiges", "OldVPath2", ""), "/m/v.dat");
}

TEST_F(TempDir, LanguageTable) {
  LanguageTable table;
  EXPECT_EQ(table.Lookup("PLOTPAGE_DATE", true), "Messung vom :");
  EXPECT_EQ(table.Lookup("PLOTPAGE_TESTED_BY"), "Prüfer"_cp1252);
  EXPECT_EQ(table.Lookup("NO_SUCH_KEY"), "ERROR");
  EXPECT_EQ(table.Lookup("NO_SUCH_KEY", true), "ERROR :");
  // A failed Load leaves the rows in use as they were, so the next Lookup still finds the German
  // label.
  EXPECT_FALSE(table.Load(dir_ / "missing.txt"));
  EXPECT_EQ(table.Lookup("PLOTPAGE_DATE"), "Messung vom");

  // A copy of the built-in rows switches every label to English.
  std::ofstream(dir_ / "lang.txt", std::ios::binary) << BuiltInLanguageRows();
  // The writing stream is a temporary destroyed at the end of its statement, so the file is
  // flushed and closed before Load opens it. A loaded row gives its third group as the label.
  ASSERT_TRUE(table.Load(dir_ / "lang.txt"));
  EXPECT_EQ(table.Lookup("PLOTPAGE_DATE", true), "Date :");
  EXPECT_EQ(table.Lookup("PLOTPAGE_SCALE_LEVEL"), "Scale Level");
  EXPECT_EQ(table.Lookup("PLOTPAGE_HEADLINE"), "4-m Straight Edge Testresults");

  // Two groups: the text is empty and the colon goes with it; CR LF lines read alike.
  std::ofstream(dir_ / "lang2.txt", std::ios::binary)
      << "{PLOTPAGE_DATE}{Datum}\r\n{}{x}{y}\r\n{NEW_KEY}{a}{b}\r\n";
  ASSERT_TRUE(table.Load(dir_ / "lang2.txt"));
  EXPECT_EQ(table.Lookup("PLOTPAGE_DATE", true), "");
  EXPECT_EQ(table.Lookup("NEW_KEY"), "b");
}

TEST(RecentVerwaltung, RememberAndFill) {
  CRecentVerwaltung store;
  EXPECT_EQ(store.Fill("UEBERSCHRIFT_1"), std::vector<std::string>{""});
  const std::vector<std::string> previous = {"A", "B", "C", "", "D"};
  // Remember cuts trailing blanks, puts the value in front and drops empty texts and the value's
  // earlier copy from the given list: "C  " with A, B, C, "", D becomes C, A, B, D.
  store.Remember("UEBERSCHRIFT_1", "C  ", previous);
  EXPECT_EQ(store.Fill("UEBERSCHRIFT_1"), (std::vector<std::string>{"C", "A", "B", "D"}));

  std::vector<std::string> full;
  // e0 to e25 already fill all 26 places, so neu in front pushes e25 off the end.
  for (int i = 0; i < 26; ++i) full.push_back(std::string("e").append(std::to_string(i)));
  store.Remember("IDC_EDI_6", "neu", full);
  const auto entries = store.Fill("IDC_EDI_6");
  ASSERT_EQ(entries.size(), 26u);
  EXPECT_EQ(entries.front(), "neu");
  EXPECT_EQ(entries.back(), "e24");  // the oldest dropped out

  store.Remember("IDC_EDI_9", "   ", {});
  EXPECT_EQ(store.Value("IDC_EDI_9"), "");
}

TEST_F(TempDir, RecentFileRoundTrip) {
  ScriptedPrompts prompts;
  CRecentVerwaltung store;
  ASSERT_TRUE(store.Load(dir_ / "recent.txt", prompts));  // created empty
  EXPECT_TRUE(fs::exists(dir_ / "recent.txt"));
  store.Remember("UEB_AUFTRAGGEBER", "Amt [Nord]\tStraße 1"_cp1252, {});
  store.Remember("UEBERSCHRIFT_2", "zwei", std::vector<std::string>{"eins"});
  ASSERT_TRUE(store.Save(prompts));
  // Keys come out in byte order, not in the order remembered: E sorts before the underscore. The
  // byte \xBF separates the entries of a list, and square brackets in a value become round because
  // square ones delimit the fields. The literals are split after \xBF and \xDF since a following e
  // would be read as another hex digit.
  EXPECT_EQ(ReadAll(dir_ / "recent.txt"),
            "[UEBERSCHRIFT_2][zwei\xBF"
            "eins]\r\n[UEB_AUFTRAGGEBER][Amt (Nord)\tStra\xDF"
            "e 1]\r\nEOF");

  CRecentVerwaltung reloaded;
  ASSERT_TRUE(reloaded.Load(dir_ / "recent.txt", prompts));
  EXPECT_EQ(reloaded.Fill("UEBERSCHRIFT_2"), (std::vector<std::string>{"zwei", "eins"}));
  EXPECT_EQ(reloaded.Value("UEB_AUFTRAGGEBER"), "Amt (Nord)\tStraße 1"_cp1252);
  EXPECT_EQ(reloaded.Fill("EOF"), std::vector<std::string>{""});  // no list from "EOF"
  EXPECT_TRUE(prompts.Shown().empty());
}

TEST_F(TempDir, RecentFileFailures) {
  ScriptedPrompts prompts;
  CRecentVerwaltung store;
  const fs::path unreachable = dir_ / "no-such-folder" / "recent.txt";
  EXPECT_FALSE(store.Load(unreachable, prompts));
  ASSERT_EQ(prompts.Shown().size(), 1u);
  EXPECT_EQ(prompts.Shown()[0].title, "Fehler 3377");
  EXPECT_EQ(prompts.Shown()[0].icon, PromptIcon::Error);
  EXPECT_EQ(prompts.Shown()[0].text,
            "Fehler 3377:\nDie folgende Datei konnte nicht geöffnet werden:\n"_cp1252 +
                unreachable.string() + "\n\nGetLastError(): 2");

#ifndef _WIN32  // no file size limit to make the save fail
  // A failed save leaves the old file as it was.
  const fs::path path = dir_ / "recent.txt";
  std::ofstream(path, std::ios::binary) << "[A][alt]\r\nEOF";
  CRecentVerwaltung loaded;
  ASSERT_TRUE(loaded.Load(path, prompts));
  loaded.Remember("A", "neu", loaded.Fill("A"));
  {
    // With neu added the file needs 17 bytes, more than the 8 allowed, so the write breaks off
    // partway.
    const testing::FileSizeLimit full(8);  // the new file cannot be written whole
    EXPECT_FALSE(loaded.Save(prompts));
  }
  EXPECT_EQ(prompts.Shown().back().title, "Fehler 1211");
  EXPECT_EQ(ReadAll(path), "[A][alt]\r\nEOF");
  EXPECT_EQ(loaded.Fill("A"), (std::vector<std::string>{"neu", "alt"}));  // memory keeps it
#endif
}

TEST(RecentVerwaltung, RemarkList) {
  MemoryProfile profile;
  EXPECT_TRUE(RecentRemarks(profile).empty());
  for (int i = 0; i < 12; ++i) RememberRemark(profile, std::string("r").append(std::to_string(i)));
  // After twelve calls r11 to r2 remain, ten in all. Remembering r5 again moves it to the front
  // instead of adding a copy, so r2 keeps the last place, and the empty remark changes nothing.
  RememberRemark(profile, "r5");
  RememberRemark(profile, "");
  const auto remarks = RecentRemarks(profile);
  ASSERT_EQ(remarks.size(), 10u);
  EXPECT_EQ(remarks[0], "r5");
  EXPECT_EQ(remarks[1], "r11");
  EXPECT_EQ(remarks[9], "r2");
  RememberRemark(profile, "Zeile 1{{CRLF}}Zeile 2");
  EXPECT_EQ(RecentRemarks(profile)[0], "Zeile 1{{CRLF}}Zeile 2");
}

TEST_F(TempDir, RecentFileTakesTheOldListsOnce) {
  fs::create_directories(dir_ / "Rilvex3");
  std::ofstream(dir_ / "Rilvex3" / "recent.txt", std::ios::binary) << "[A][alt]\r\nEOF";
  const fs::path recent = PrepareRecentFile(dir_);
  EXPECT_EQ(recent, dir_ / "Rilvex4" / "recent.txt");
  EXPECT_EQ(ReadAll(recent), "[A][alt]\r\nEOF");
  std::ofstream(recent, std::ios::binary) << "[A][neu]\r\nEOF";
  // A file already present in the new folder wins: copying again would overwrite lists changed
  // since.
  PrepareRecentFile(dir_);
  EXPECT_EQ(ReadAll(recent), "[A][neu]\r\nEOF");  // never copied again
}

#ifdef _WIN32
TEST(RecentVerwaltung, ApplicationDataFolder) {
  const wchar_t* old = _wgetenv(L"APPDATA");
  // The value is copied before the variable changes, since the returned pointer may not outlast
  // that. If it was unset, saved is empty, and setting an empty value removes the variable on
  // Windows.
  const std::wstring saved = old ? old : L"";
  const std::wstring folder = L"C:\\Users\\J\u00fcrgen Gro\u00df\\AppData\\Roaming";
  _wputenv_s(L"APPDATA", folder.c_str());
  EXPECT_EQ(RoamingApplicationData(), fs::path(folder));
  _wputenv_s(L"APPDATA", saved.c_str());
}
#else
TEST(RecentVerwaltung, ApplicationDataFolder) {
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(RoamingApplicationData(), fs::path("/tmp/xdg-test"));
  // An empty variable and an unset one differ here, so an unset one is removed again.
  if (old) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}
#endif

// Surrounding blanks and letter case do not matter, and the bracketed remark may be left out, but
// the rest of the name must be complete: "TP Eben" without its year matches nothing, nor does the
// remark alone.
TEST(DetectionModes, TakenByNameOrNumber) {
  const struct {
    const char* text;
    std::optional<DetectionMode> mode;
  } cases[] = {
      {"0", DetectionMode::TpEben2007},
      {" 6 ", DetectionMode::Adjacent2mBinsAndTroughs},
      {"TP Eben 2017", DetectionMode::TpEben2017},
      {"tp eben 2007 (outdated)", DetectionMode::TpEben2007},
      {"TP Eben 2007", DetectionMode::TpEben2007},  // without the brackets
      {"RVS 11.06.62", DetectionMode::Rvs2012},
      {"one maximum per trough over 6 m", DetectionMode::Troughs},
      {"7", std::nullopt},
      {"TP Eben", std::nullopt},
      {"", std::nullopt},
      {"(outdated)", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDetectionMode(c.text), c.mode) << c.text;
}

}  // namespace
}  // namespace rilvex
