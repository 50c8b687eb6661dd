#include "editstate/Bearbeitungsstand.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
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
  void SetUp() override {
    TempFolderTest::SetUp();
    path_ = dir_ / "fahrt.dat.zi4";
  }

  CBearbeitungsstand Loaded(const std::string& text) {
    std::ofstream(path_, std::ios::binary) << text;
    CBearbeitungsstand state;
    EXPECT_TRUE(state.LoadFile(path_, FahrtEinstellungen()));
    return state;
  }

  fs::path path_;
  ScriptedPrompts prompts_;
};

const std::string kHead =
    "// Diese Datei darf nicht verändert werden!!!\r\nVERSION=40000\r\n"_cp1252;

TEST_F(EditState, NewEditStateIsWrittenWithItsDefaults) {
  FahrtEinstellungen defaults;
  defaults.SetNumber(FahrtEinstellungen::kFarbe + 3, 255);  // a pure red data curve
  CBearbeitungsstand state;
  EXPECT_FALSE(state.LoadFile(path_, defaults));
  EXPECT_FALSE(state.IsLoaded());
  EXPECT_EQ(state.Settings().Farbe(3), Colour::Rgb(255, 0, 0));
  ASSERT_TRUE(state.SaveFile(prompts_));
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
  EXPECT_EQ(state.Get("FREMD"), "bleibt im Speicher");
  EXPECT_EQ(state.Settings().Dicke(0), 20);
  EXPECT_TRUE(state.Settings().CheckNegativ());
  ASSERT_TRUE(state.SaveFile(prompts_));
  const std::string text = ReadAll(path_);
  EXPECT_EQ(text.find("FREMD"), std::string::npos);
  EXPECT_EQ(text.find("UBERSCHRIFT_ZEILE_2"), std::string::npos);
  EXPECT_EQ(text.find("TPEBENE2017MAX"), std::string::npos);  // equal to its default
  EXPECT_EQ(text.find("VGL_OFF_1"), std::string::npos);
  EXPECT_EQ(text.find("Druck_VarKanzeigen"), std::string::npos);  // a default setting
  // The fixed part, the comparison keys per drive, then the settings that differ.
  const std::string tail = text.substr(text.find("UBERSCHRIFT_ZEILE_1"));
  EXPECT_EQ(tail.substr(0, tail.find("BOOLMANUVONBIS")), "UBERSCHRIFT_ZEILE_1=B 12\r\n");
  EXPECT_NE(text.find("ANLAGENNUMMER_DIAGRAMMSEITEN=7\r\n"
                      "VGL_PATH_2=/m/v.dat\r\nVGL_MIRROR_2=1\r\n"
                      "Dicken_Dicke0=20\r\nNEGWERTENULL=1\r\nANLAGENNUMMER_DIAGRAMMSEITEN=7\r\n"),
            std::string::npos)
      << text;
  EXPECT_TRUE(text.ends_with("ANLAGENNUMMER_DIAGRAMMSEITEN=7\r\n"));
}

TEST_F(EditState, SavingTwiceWithoutChangesGivesTheSameFile) {
  CBearbeitungsstand state = Loaded(kHead +
                                    "INITIIERT_MIT_PROGRAMMVERSION=030100000\r\n"
                                    "UBERSCHRIFT_ZEILE_1=Stra\xDF"
                                    "e\r\n"
                                    "STERNTEXTE=120_Riss<0>_\r\n"
                                    "Farben_Farbe1=255\r\n");
  ASSERT_TRUE(state.SaveFile(prompts_));
  const std::string first = ReadAll(path_);
  CBearbeitungsstand again;
  ASSERT_TRUE(again.LoadFile(path_, FahrtEinstellungen()));
  ASSERT_TRUE(again.SaveFile(prompts_));
  EXPECT_EQ(ReadAll(path_), first);
  EXPECT_NE(first.find("INITIIERT_MIT_PROGRAMMVERSION=030100000\r\n"), std::string::npos);
  // The code follows the headings and comment texts.
  again.Set("STERNTEXTE", "120_Rist<0>_");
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
  EXPECT_FALSE(state.Contains("MANUVONBIS"));
  EXPECT_EQ(state.Get("MANUVONBIS ", ""), "10;20");
  EXPECT_EQ(state.Get("WERT"), "  abc");  // leading blanks stay
  EXPECT_EQ(state.Get("A"), "1=2");
  EXPECT_EQ(state.Get("B"), "lf");
  EXPECT_EQ(state.Get("C"), "cr");  // a lone CR ends a line too
  EXPECT_EQ(state.LengthScale(), -12);
  EXPECT_EQ(state.RoadSurfaceIndex(), 55);
  EXPECT_EQ(state.GetInt("WERT", 5), 0);  // no digits
  EXPECT_EQ(state.GetInt("FEHLT", 5), 5);
}

TEST_F(EditState, DetectionModeAtOpen) {
  struct Case {
    std::string lines;
    int mode;
  };
  const Case cases[] = {
      {"", 1},
      {"UEBERSCHREITUNGSDATEN_1=[10;40;3;1;1;1;;4.5;;]\r\n", 0},
      {"TPEBENE2017=7\r\n", 1},
      {"TPEBENE2017=-1\r\n", 1},
      {"TPEBENE2017=4\r\nUEBERSCHREITUNGSDATEN_1=[10;40;3;1;1;1;;4.5;;]\r\n", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(Loaded(c.lines).DetectionMode(), c.mode) << c.lines;
  EXPECT_EQ(Loaded("").TroughLimitText(), "0.5");
}

TEST_F(EditState, FailedSaveReportsAndKeepsTheOldFile) {
  CBearbeitungsstand state;
  state.LoadFile(dir_ / "missing" / "x.zi4", FahrtEinstellungen());
  EXPECT_FALSE(state.SaveFile(prompts_));
  ASSERT_EQ(prompts_.Shown().size(), 1u);
  EXPECT_EQ(prompts_.Shown()[0].title, "Fehler 7722");
  EXPECT_EQ(prompts_.Shown()[0].text,
            "Fehler 7722:\nDie folgende Datei konnte nicht geöffnet werden:\n"_cp1252 +
                (dir_ / "missing" / "x.zi4").string() + "\n\nGetLastError(): 2");

  CBearbeitungsstand loaded = Loaded(kHead + "NEGWERTENULL=0\r\n");
  const std::string before = ReadAll(path_);
  loaded.MutableSettings().SetNumber(FahrtEinstellungen::kDicke, 40);
  {
    const testing::FileSizeLimit full(16);  // the new file cannot be written whole
    EXPECT_FALSE(loaded.SaveFile(prompts_));
  }
  EXPECT_EQ(ReadAll(path_), before);
  EXPECT_FALSE(loaded.Contains("Dicken_Dicke0"));  // nothing changed in memory
}

// A save killed at any moment leaves the old or the new file, whole.
TEST_F(EditState, InterruptedSavesNeverLeaveAPartialFile) {
  CBearbeitungsstand a;
  a.LoadFile(path_, FahrtEinstellungen());
  a.Set("STERNTEXTE", std::string(200000, 'a') + "_");
  CBearbeitungsstand b = a;
  b.Set("STERNTEXTE", std::string(300000, 'b') + "_");
  const std::string textA = a.FileText();
  const std::string textB = b.FileText();
  ASSERT_TRUE(a.SaveFile(prompts_));

  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ScriptedPrompts quiet;
      for (int i = 0; i < 2000; ++i) (i % 2 ? a : b).SaveFile(quiet);
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string survivor = ReadAll(path_);
    ASSERT_TRUE(survivor == textA || survivor == textB)
        << "round " << round << ": " << survivor.size() << " bytes";
  }
  // What the killed saves left behind goes with the next one.
  ASSERT_TRUE(a.SaveFile(prompts_));
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path(), path_) << "left behind";
}

}  // namespace
}  // namespace rilvex
