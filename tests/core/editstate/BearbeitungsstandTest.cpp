/*
 * Checks how CBearbeitungsstand reads KEY=value lines, hands the values out typed and writes them
 * back. The EditState tests go through a real file: Loaded puts raw bytes in the temp folder,
 * LoadFile reads them, and the results are compared either through the getters or, after SaveFile,
 * byte by byte with ReadAll. LoadFile has to come before SaveFile even for a file that does not
 * exist yet, as it gives the state its path and its settings. Messages of a save end up in
 * prompts_. The table test near the end needs no file and works through Set and Get in memory.
 */
#include "editstate/Bearbeitungsstand.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "platform/ScriptedPrompts.h"
#include "support/OtherUser.h"
#include "support/TempFolder.h"
#include "text/Cp1252.h"

namespace rilvex {
namespace {

using namespace literals;
namespace fs = std::filesystem;

using testing::ReadAll;

class EditState : public testing::TempFolderTest {
 protected:
  // path_ is built on dir_, so the base class has its turn first.
  void SetUp() override {
    TempFolderTest::SetUp();
    path_ = dir_ / "fahrt.dat.zi4";
  }

  // Writes in binary mode so that "\r\n", a lone "\n" and a lone "\r" reach the file as given. The
  // stream is a temporary and closes at the end of its statement, so the bytes are there before
  // LoadFile opens the file. LoadFile has to succeed even for an empty text: the file exists, and
  // that is enough. A second call in the same test overwrites path_.
  CBearbeitungsstand Loaded(const std::string& text) {
    std::ofstream(path_, std::ios::binary) << text;
    CBearbeitungsstand state;
    EXPECT_TRUE(state.LoadFile(path_, FahrtEinstellungen()));
    return state;
  }

  fs::path path_;
  ScriptedPrompts prompts_;
};

// The two lines a saved file starts with. The _cp1252 suffix gives the umlaut as a single byte,
// which the comparison with the raw bytes of the file needs.
const std::string kHead =
    "// Diese Datei darf nicht verändert werden!!!\r\nVERSION=40000\r\n"_cp1252;

TEST_F(EditState, NewEditStateIsWrittenWithItsDefaults) {
  FahrtEinstellungen defaults;
  // The red part sits in the lowest byte, so 255 reads back as Rgb(255, 0, 0) below. The colour is
  // changed in the settings handed to LoadFile, yet the save still writes Farben_Farbe3: what
  // counts as a difference is measured against the built-in defaults, not against the settings
  // passed in.
  defaults.SetNumber(FahrtEinstellungen::kFarbe + 3, 255);  // a pure red data curve
  CBearbeitungsstand state;
  // False reports that there was no file, but the call still counts: the settings are taken over,
  // and the later save goes to path_.
  EXPECT_FALSE(state.LoadFile(path_, defaults));
  EXPECT_FALSE(state.IsLoaded());
  EXPECT_EQ(state.Settings().Farbe(3), Colour::Rgb(255, 0, 0));
  ASSERT_TRUE(state.SaveFile(prompts_));
  // Compares the whole file, so the order of the keys, the line ends and each default are fixed
  // here. A key added to the fixed part, or a new program version, has to be entered in this text
  // too. After the fixed part comes just the one setting that differs.
  EXPECT_EQ(ReadAll(path_), kHead +
                                "INITIIERT_MIT_PROGRAMMVERSION=040551000\r\n"
                                "ZULETZT_GESPEICHERT_MIT_PROGRAMMVERSION=040551000\r\n"
                                "BOOLMANUVONBIS=TRUE\r\n"
                                "MASSSTAB_DER_LAENGE=400\r\n"
                                "NEGWERTENULL=0\r\n"
                                "DEZIMETER_OFFSET=0\r\n"
                                "MANUVONBIS=-1;-1\r\n"
                                "BOOL_SPIEGELN=0\r\n"
                                "KENNUNG=1\r\n"
                                "GRENZWERT=-1\r\n"
                                "KALIBRIERWERT=0\r\n"
                                "ANLAGENNUMMER_AUSWERTUNGSSEITEN=1\r\n"
                                "ANLAGENNUMMER_DIAGRAMMSEITEN=2\r\n"
                                "Farben_Farbe3=255\r\n");
}

TEST_F(EditState, KeyOrderIfSetRulesAndSettingsSection) {
  // The keys stand here in an order unlike that of a saved file, so the order found after the save
  // can come from the writer alone.
  CBearbeitungsstand state = Loaded(kHead +
                                    "VGL_MIRROR_2=1\r\n"
                                    "UBERSCHRIFT_ZEILE_2=\r\n"
                                    "UBERSCHRIFT_ZEILE_1=B 12\r\n"
                                    "TPEBENE2017MAX=0.5\r\n"
                                    "VGL_PATH_2=/m/v.dat\r\n"
                                    "VGL_OFF_1=0\r\n"
                                    "FREMD=bleibt im Speicher\r\n"
                                    "NEGWERTENULL=1\r\n"
                                    "Dicken_Dicke0=20\r\n"
                                    "Druck_VarKanzeigen=1\r\n"
                                    "ANLAGENNUMMER_DIAGRAMMSEITEN=7\r\n");
  // An unknown key can be read after loading but is dropped by the save, as the search for it
  // further down shows.
  EXPECT_EQ(state.Get("FREMD"), "bleibt im Speicher");
  EXPECT_EQ(state.Settings().Dicke(0), 20);
  // NEGWERTENULL=1 arrives in the settings as well as among the keys, which is why the saved file
  // holds it in two places.
  EXPECT_TRUE(state.Settings().CheckNegativ());
  ASSERT_TRUE(state.SaveFile(prompts_));
  const std::string text = ReadAll(path_);
  // Left out of the file are the unknown key, an empty heading, a comparison offset of 0 and
  // values equal to their defaults. Writing them would make files differ that mean the same.
  EXPECT_EQ(text.find("FREMD"), std::string::npos);
  EXPECT_EQ(text.find("UBERSCHRIFT_ZEILE_2"), std::string::npos);
  EXPECT_EQ(text.find("TPEBENE2017MAX"), std::string::npos);  // equal to its default
  EXPECT_EQ(text.find("VGL_OFF_1"), std::string::npos);
  EXPECT_EQ(text.find("Druck_VarKanzeigen"), std::string::npos);  // a default setting
  // The fixed part, the comparison keys per drive, then the settings that differ.
  const std::string tail = text.substr(text.find("UBERSCHRIFT_ZEILE_1"));
  // Cuts the text from the first heading up to the next fixed key. Equality proves that nothing
  // stands between the two, so an empty second heading leaves no line behind.
  EXPECT_EQ(tail.substr(0, tail.find("BOOLMANUVONBIS")), "UBERSCHRIFT_ZEILE_1=B 12\r\n");
  // ANLAGENNUMMER_DIAGRAMMSEITEN appears twice: it closes the fixed part, and it comes again among
  // the settings because 7 differs from the default 2. Searching for the joined lines checks the
  // order and also that nothing stands in between.
  EXPECT_NE(text.find("ANLAGENNUMMER_DIAGRAMMSEITEN=7\r\n"
                      "VGL_PATH_2=/m/v.dat\r\nVGL_MIRROR_2=1\r\n"
                      "Dicken_Dicke0=20\r\nNEGWERTENULL=1\r\nANLAGENNUMMER_DIAGRAMMSEITEN=7\r\n"),
            std::string::npos)
      << text;
  EXPECT_TRUE(text.ends_with("ANLAGENNUMMER_DIAGRAMMSEITEN=7\r\n"));
}

TEST_F(EditState, SavingTwiceWithoutChangesGivesTheSameFile) {
  // The literal is split after \xDF because a hex escape takes as many hex digits as follow, and
  // the "e" would be read as one of them.
  CBearbeitungsstand state = Loaded(kHead +
                                    "INITIIERT_MIT_PROGRAMMVERSION=030100000\r\n"
                                    "UBERSCHRIFT_ZEILE_1=Stra\xDF"
                                    "e\r\n"
                                    "STERNTEXTE=120_Riss<0>_\r\n"
                                    "Farben_Farbe1=255\r\n");
  ASSERT_TRUE(state.SaveFile(prompts_));
  const std::string first = ReadAll(path_);
  // A fresh object loads the file, so equal bytes show that the file itself carries what the
  // second save needs, with nothing left over in the memory of the first object.
  CBearbeitungsstand again;
  ASSERT_TRUE(again.LoadFile(path_, FahrtEinstellungen()));
  ASSERT_TRUE(again.SaveFile(prompts_));
  EXPECT_EQ(ReadAll(path_), first);
  // The version a file was begun with outlives later saves; a new edit state would get 040551000
  // here.
  EXPECT_NE(first.find("INITIIERT_MIT_PROGRAMMVERSION=030100000\r\n"), std::string::npos);
  // The code follows the headings and comment texts.
  again.Set("STERNTEXTE", "120_Rist<0>_");
  // FileText gives the bytes a save would write without touching the file. One letter of the star
  // text changed and its length stayed the same, so the difference comes from the content.
  EXPECT_NE(again.FileText(), first);
}

TEST_F(EditState, ReadingLines) {
  CBearbeitungsstand state = Loaded(
      "MANUVONBIS =10;20\r\n"
      "WERT=  abc   \r\n"
      "OHNE GLEICHHEITSZEICHEN\r\n"
      "A=1=2\nB=lf\rC=cr\r\n"
      "WERT=  abc   \r\n"
      "MASSSTAB_DER_LAENGE=  -12x\r\n"
      "FAHRBAHN_OB2=SMA 8 D S\r\n");
  // The key is what stands before the "=", including a blank at its end. "MANUVONBIS " is
  // therefore another key than "MANUVONBIS", and a lookup has to spell it the same way.
  EXPECT_FALSE(state.Contains("MANUVONBIS"));
  EXPECT_EQ(state.Get("MANUVONBIS ", ""), "10;20");
  // Blanks at the end of the value are cut.
  EXPECT_EQ(state.Get("WERT"), "  abc");  // leading blanks stay
  // The first "=" splits the line; a further one belongs to the value.
  EXPECT_EQ(state.Get("A"), "1=2");
  EXPECT_EQ(state.Get("B"), "lf");
  EXPECT_EQ(state.Get("C"), "cr");  // a lone CR ends a line too
  // Blanks before the number are skipped and reading stops at the first character that is no
  // digit: "  -12x" gives -12.
  EXPECT_EQ(state.LengthScale(), -12);
  // The key holds the name of the surface, and the index is its place in the road surface table.
  EXPECT_EQ(state.RoadSurfaceIndex(), 55);
  // The fallback is for an absent key. A key that is there without digits gives 0, not 5.
  EXPECT_EQ(state.GetInt("WERT", 5), 0);  // no digits
  EXPECT_EQ(state.GetInt("FEHLT", 5), 5);
}

TEST_F(EditState, DetectionModeAtOpen) {
  struct Case {
    std::string lines;
    int mode;  // as stored
  };
  // With nothing stored the mode is 1. Stored exceedances without a mode give 0. Modes out of
  // range, here 7 and -1, read as 1, and a valid stored mode, here 4, wins over the stored
  // exceedances.
  const Case cases[] = {
      {"", 1},
      {"UEBERSCHREITUNGSDATEN_1=[10;40;3;1;1;1;;4.5;;]\r\n", 0},
      {"TPEBENE2017=7\r\n", 1},
      {"TPEBENE2017=-1\r\n", 1},
      {"TPEBENE2017=4\r\nUEBERSCHREITUNGSDATEN_1=[10;40;3;1;1;1;;4.5;;]\r\n", 4},
  };
  // Loaded writes path_ anew for each case, so no case sees the lines of the one before.
  for (const auto& c : cases) EXPECT_EQ(ToInt(Loaded(c.lines).DetectionMode()), c.mode) << c.lines;
  // The same 0.5 that KeyOrderIfSetRulesAndSettingsSection stores for TPEBENE2017MAX and finds
  // dropped as the default.
  EXPECT_EQ(Loaded("").TroughLimitText(), "0.5");
}

// POSIX only: file kinds, permissions, locks and processes of their own.
#ifndef _WIN32
TEST_F(EditState, FailedSaveReportsAndKeepsTheOldFile) {
  CBearbeitungsstand state;
  // The parent folder does not exist, so loading finds nothing and the save cannot create its
  // file. The result of LoadFile does not matter here; the call sets the path.
  state.LoadFile(dir_ / "missing" / "x.zi4", FahrtEinstellungen());
  EXPECT_FALSE(state.SaveFile(prompts_));
  ASSERT_EQ(prompts_.Shown().size(), 1u);
  EXPECT_EQ(prompts_.Shown()[0].title, "Fehler 7722");
  // Error 2 is the system's "no such file or directory". The message text is CP1252 like the file
  // itself, so the expected text needs the suffix as well.
  EXPECT_EQ(prompts_.Shown()[0].text,
            "Fehler 7722:\nDie folgende Datei konnte nicht geöffnet werden:\n"_cp1252 +
                (dir_ / "missing" / "x.zi4").string() + "\n\nGetLastError(): 2");

  CBearbeitungsstand loaded = Loaded(kHead + "NEGWERTENULL=0\r\n");
  const std::string before = ReadAll(path_);
  // Gives the save something new to write: the line width belongs to the key Dicken_Dicke0, looked
  // up again below. The inner block that follows ends the size limit before the old file is read
  // back.
  loaded.MutableSettings().SetNumber(FahrtEinstellungen::kDicke, 40);
  {
    const testing::FileSizeLimit full(16);  // the new file cannot be written whole
    EXPECT_FALSE(loaded.SaveFile(prompts_));
  }
  EXPECT_EQ(ReadAll(path_), before);
  // The changed width lives in the settings, and the failed save has not put it among the keys.
  EXPECT_FALSE(loaded.Contains("Dicken_Dicke0"));  // nothing changed in memory
}

// A save killed at any moment leaves the old or the new file, whole.
TEST_F(EditState, InterruptedSavesNeverLeaveAPartialFile) {
  CBearbeitungsstand a;
  a.LoadFile(path_, FahrtEinstellungen());
  // The two texts differ in length as well as in their letters, so a cut or mixed file can equal
  // neither. Their size gives a kill a chance to land in the middle of a write.
  a.Set("STERNTEXTE", std::string(200000, 'a') + "_");
  CBearbeitungsstand b = a;
  b.Set("STERNTEXTE", std::string(300000, 'b') + "_");
  // Both texts are taken before the first save and compared with files written later, so a save
  // must not alter what FileText returns.
  const std::string textA = a.FileText();
  const std::string textB = b.FileText();
  // A whole file has to be there before the first round, as a child may be killed before it has
  // saved anything.
  ASSERT_TRUE(a.SaveFile(prompts_));

  // The fixed seed repeats the same delays in each run; where in a save the kill lands still
  // depends on the scheduler.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ScriptedPrompts quiet;
      // Starts with b, since the file holds a before the first round, and then takes turns so that
      // old and new content keep differing.
      for (int i = 0; i < 2000; ++i) (i % 2 ? a : b).SaveFile(quiet);
      // _exit leaves the child without running destructors or exit handlers. With a normal return,
      // the child would go on with the test and its teardown in the folder the parent is still
      // using.
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    kill(child, SIGKILL);
    int status = 0;
    // SIGKILL takes effect some time after kill returns. Waiting here makes sure the child no
    // longer writes when the file is read, and leaves no zombie process.
    waitpid(child, &status, 0);
    const std::string survivor = ReadAll(path_);
    // Compares inside ASSERT_TRUE, so a failure prints the round and the size instead of several
    // hundred thousand characters.
    ASSERT_TRUE(survivor == textA || survivor == textB)
        << "round " << round << ": " << survivor.size() << " bytes";
  }
  // What the killed saves left behind goes with the next one.
  ASSERT_TRUE(a.SaveFile(prompts_));
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path(), path_) << "left behind";
}
#endif

// Each typed value with its key: the default of an absent key, what a stored text reads
// as, and that writing back what was read gives the stored text again, byte for byte.
TEST(EditStateFace, EachValueReadsItsKeyAndWritesItsStoredFormat) {
  using Read = std::function<std::string(const CBearbeitungsstand&)>;
  using Copy = std::function<void(const CBearbeitungsstand&, CBearbeitungsstand&)>;
  // Flattens the entries to "station/to/text/group;" so that one string comparison covers each
  // field: "100_a<1>_" as a star text gives "100/0/a/1;", with 0 for the end that this kind does
  // not have.
  auto list = [](const std::vector<TextListEntry>& entries) {
    std::string out;
    for (const auto& e : entries)
      out += std::to_string(e.station) + "/" + std::to_string(e.to) + "/" + e.text + "/" +
             std::to_string(e.group) + ";";
    return out;
  };
  // One row of the table. read turns the typed value into text, and copy reads it from one state
  // and sets it in another; a null copy leaves out the writing half.
  struct Case {
    const char* key;
    const char* stored;
    std::string absentReads;
    std::string storedReads;
    Read read;
    Copy copy;
  };
  const Case cases[] = {
      {"MANUVONBIS", "120;-40", "-1;-1", "120;-40",
       [](const auto& s) { return FormatManuVonBis(s.ShownRange()); },
       [](const auto& from, auto& to) { to.SetShownRange(from.ShownRange()); }},
      {"BOOL_SPIEGELN", "1", "0", "1",
       [](const auto& s) { return std::string(s.Mirrored() ? "1" : "0"); },
       [](const auto& from, auto& to) { to.SetMirrored(from.Mirrored()); }},
      {"KILOMETRIERUNG_ANGEPASST", "5000;1", "", "5000;1",
       [](const auto& s) {
         // The raw text and the parsed value have to agree: "5000;1" is parsed, formatted again
         // and compared. If they differ, "?" comes back, which matches none of the expected texts.
         const auto k = s.Kilometrage();
         return s.KilometrageText() == (k ? FormatKilometrage(*k) : "") ? s.KilometrageText()
                                                                        : std::string("?");
       },
       [](const auto& from, auto& to) { to.SetKilometrageText(from.KilometrageText()); }},
      {"DEZIMETER_OFFSET", "-25", "0", "-25",
       [](const auto& s) { return std::to_string(s.StationOffset()); }, nullptr},
      {"KALIBRIERWERT", "7", "0", "7",
       [](const auto& s) { return std::to_string(s.CalibrationValue()); },
       [](const auto& from, auto& to) { to.SetCalibrationValue(from.CalibrationValue()); }},
      {"ABSCHNITTE", "[0|350|40|10|1.00|0.60|1||||]", "", "[0|350|40|10|1.00|0.60|1||||]",
       [](const auto& s) { return s.SectionsText(); },
       [](const auto& from, auto& to) { to.SetSectionsText(from.SectionsText()); }},
      {"STATGES", "4.5|0.3|6.7", "-||-", "4.5|0.3|6.7",
       [](const auto& s) { return FormatSpeedStatistics(s.WholeRouteStatistics()); },
       [](const auto& from, auto& to) { to.SetWholeRouteStatistics(from.WholeRouteStatistics()); }},
      {"STERNTEXTE", "100_a<1>_200_b<0>_", "", "100/0/a/1;200/0/b/0;",
       [&](const auto& s) { return list(s.StarTexts()); },
       [](const auto& from, auto& to) { to.SetStarTexts(from.StarTexts()); }},
      {"FREIETEXTE", "300_frei<2>_", "", "300/0/frei/2;",
       [&](const auto& s) { return list(s.FreeTexts()); },
       [](const auto& from, auto& to) { to.SetFreeTexts(from.FreeTexts()); }},
      {"BEREICHSTEXTE", "10_20_Bereich<3>_", "", "10/20/Bereich/3;",
       [&](const auto& s) { return list(s.RangeTexts()); },
       [](const auto& from, auto& to) { to.SetRangeTexts(from.RangeTexts()); }},
      {"BEREICHOHNEERKENNUNGDATEN",
       "10_20_Br\xFC"
       "cke_30_40_",
       "",
       "10/20/Br\xFC"
       "cke/0;30/40//0;",
       [&](const auto& s) { return list(s.ExcludedRangeEntries()); },
       [](const auto& from, auto& to) { to.SetExcludedRangeEntries(from.ExcludedRangeEntries()); }},
      {"UEBERSCHREITUNGSDATEN_1", "[100;45;3;0;0;1;;4.5;;][200;50;4;0;0;0;;-1.0;;]", "",
       "[100;45;3;0;0;1;;4.5;;][200;50;4;0;0;0;;-1.0;;]",
       [](const auto& s) { return FormatExceedances(s.StoredExceedances()); },
       [](const auto& from, auto& to) { to.SetStoredExceedances(from.StoredExceedances()); }},
      {"UEBERSCHREITUNGSDATEN_2", "0.0;1.0;0.60;;;CHF;;;;;;;;;;;;", "",
       "0.0;1.0;0.60;;;CHF;;;;;;;;;;;;", [](const auto& s) { return s.EvaluationSettingsRow(); },
       [](const auto& from, auto& to) {
         to.SetEvaluationSettingsRow(from.EvaluationSettingsRow());
       }},
      {"UEBERSCHREITUNGSDATEN_4",
       "[100\xBFRiss\xBF"
       "1]",
       "",
       "[100\xBFRiss\xBF"
       "1]",
       [](const auto& s) { return FormatRemarkGroups(s.Remarks()); },
       [](const auto& from, auto& to) { to.SetRemarks(from.Remarks()); }},
      {"KOPFDATEN", "Datum: 1.1.2024\xBFKunde: X", "", "Datum: 1.1.2024\xBFKunde: X",
       [](const auto& s) { return s.HeaderData(); },
       [](const auto& from, auto& to) { to.SetHeaderData(from.HeaderData()); }},
      {"KOPFFUSSDATEN",
       "[1][Auftrag\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF\xBF"
       "\xBF\xBF\xBF\xBF\xBF\xBF"
       "Ende\xBF]",
       "|", "Auftrag|Ende",
       [](const auto& s) {
         // Looks at the first and the last text of the stored row, with empty fields between them.
         // A wrong count of separators would move "Ende" to another field.
         const auto fields = s.HeaderFooterFields();
         return fields[kClient1] + "|" + fields[kPresent2];
       },
       [](const auto& from, auto& to) { to.SetHeaderFooterFields(from.HeaderFooterFields()); }},
      {"UBERSCHRIFT_ZEILE_2", "Zweite Zeile", "", "Zweite Zeile",
       [](const auto& s) { return s.Heading(1) + s.Heading(2) + s.Heading(3) + s.Heading(4); },
       [](const auto& from, auto& to) { to.SetHeading(2, from.Heading(2)); }},
      {"VGL_OFF_3", "1500", "|", "|1500",
       [](const auto& s) {
         // Only the offset is stored, so the path stays empty and the absent mirror key has to
         // read as false.
         return s.ComparisonDrive(3).path + "|" + s.ComparisonDrive(3).offset +
                (s.ComparisonDrive(3).mirror ? "|m" : "");
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    CBearbeitungsstand state;
    EXPECT_EQ(c.read(state), c.absentReads);
    state.Set(c.key, c.stored);
    EXPECT_EQ(c.read(state), c.storedReads);
    if (!c.copy) continue;
    // The target starts out empty. After the copy it must hold the stored text under this key and
    // no second key, so a setter that also writes another key fails here.
    CBearbeitungsstand written;
    c.copy(state, written);
    EXPECT_EQ(written.Get(c.key), c.stored);
    EXPECT_EQ(written.Map().size(), 1u);
  }

  // A comparison drive is its three keys, the mirror flag as "1" or "0".
  CBearbeitungsstand state;
  state.SetComparisonDrive(2, {"C:\\v.dat", "-250", true});
  EXPECT_EQ(state.Get("VGL_PATH_2"), "C:\\v.dat");
  EXPECT_EQ(state.Get("VGL_OFF_2"), "-250");
  EXPECT_EQ(state.Get("VGL_MIRROR_2"), "1");
  EXPECT_EQ(state.ComparisonDrive(2), (ComparisonDriveEntry{"C:\\v.dat", "-250", true}));
  // An empty entry does not remove the keys: the mirror flag is written as "0", and the count at
  // the end still includes all three keys.
  state.SetComparisonDrive(2, {});
  EXPECT_EQ(state.Get("VGL_MIRROR_2"), "0");
  state.SetMirrored(false);
  EXPECT_EQ(state.Get("BOOL_SPIEGELN"), "0");
  // Headings past the third line are no key.
  state.SetHeading(4, "x");
  // The four are the path, offset and mirror keys of drive 2 and BOOL_SPIEGELN.
  EXPECT_EQ(state.Map().size(), 4u);
}

}  // namespace
}  // namespace rilvex
