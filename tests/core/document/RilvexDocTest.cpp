#include "document/RilvexDoc.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "SampleGenerator.h"
#include "editstate/EditStateValues.h"
#include "platform/Files.h"
#include "platform/ScriptedPrompts.h"
#include "support/OtherUser.h"
#include "support/TempFolder.h"
#include "text/Cp1252.h"

namespace rilvex {
namespace {

using namespace literals;
namespace fs = std::filesystem;

using testing::ReadAll;

class Document : public testing::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    path_ = dir_ / "fahrt.exp";
  }

  // An IMEXPORT001 drive with points every 0.1 m from `first` (dm) in the direction
  // given; `closed` false leaves out the closing separator... of an export it cannot,
  // so incomplete drives come as PM01BS02 elsewhere.
  void WriteDrive(int first, int count, int step, std::map<int, std::string> comments = {}) {
    std::string text = "IMEXPORT001 FELDTRENNER=;\r\nPruefer|Huber\r\n***\r\n";
    for (int i = 0; i < count; ++i) {
      const int station = first + i * step;
      const auto comment = comments.find(i);
      text += std::to_string(i % 7) + ";" + std::to_string(station / 10000.0) + ";3.5;" +
              (comment == comments.end() ? "" : comment->second) + "\r\n";
    }
    text += "***\r\n";
    std::ofstream(path_, std::ios::binary) << text;
  }

  bool Open(CRilvexDoc& doc) {
    DocumentHost host{prompts_, defaults_, [this](VorabanpassungenLogic& dialog) {
                        ++adjustmentsAsked_;
                        return answer_ ? answer_(dialog) : dialog.Ok();
                      }};
    return doc.Open(path_, host);
  }

  fs::path path_;
  ScriptedPrompts prompts_;
  FahrtEinstellungen defaults_;
  int adjustmentsAsked_ = 0;
  std::function<VorabanpassungenLogic::Result(VorabanpassungenLogic&)> answer_;
};

TEST_F(Document, FirstAndSecondOpening) {
  WriteDrive(0, 5001, 1);  // 0 ... 5000 dm
  const std::string measurement = ReadAll(path_);
  {
    CRilvexDoc doc;
    ASSERT_TRUE(Open(doc));
    EXPECT_TRUE(doc.WasNewFile());
    EXPECT_EQ(adjustmentsAsked_, 1);
    EXPECT_EQ(doc.EditState().Get("MANUVONBIS"), "0;5001");
    EXPECT_EQ(doc.Title(), "fahrt.exp");
    EXPECT_EQ(doc.EditState().HeaderData(),
              "\xBF\xBF\xBF"
              "Huber\xBF\xBF\xBF");
    EXPECT_FALSE(fs::exists(dir_ / "fahrt.exp.zi4"));  // nothing written while open
    doc.Close(prompts_);
  }
  EXPECT_TRUE(fs::exists(dir_ / "fahrt.exp.zi4"));
  CRilvexDoc again;
  ASSERT_TRUE(Open(again));
  EXPECT_FALSE(again.WasNewFile());
  EXPECT_EQ(adjustmentsAsked_, 1);  // asked at the first opening only
  EXPECT_EQ(ReadAll(path_), measurement);
}

TEST_F(Document, RangeCorrections) {
  struct Case {
    int first;
    int step;
    std::string stored;
    std::string shown;
  };
  const Case cases[] = {
      {0, 1, "-1;-1", "0;5001"},      {0, 1, "0;5000", "0;5001"},       {0, 1, "0;4999", "0;4999"},
      {5000, -1, "5000;0", "5001;0"}, {0, 1, "4000;1000", "4000;1000"},
  };
  for (const auto& c : cases) {
    WriteDrive(c.first, 5001, c.step);
    std::ofstream(dir_ / "fahrt.exp.zi4", std::ios::binary) << "MANUVONBIS=" << c.stored << "\r\n";
    CRilvexDoc doc;
    ASSERT_TRUE(Open(doc));
    EXPECT_EQ(doc.EditState().Get("MANUVONBIS"), c.shown) << c.stored;
    EXPECT_EQ(doc.Drive().RangeStart(), ParseManuVonBis(c.shown).from) << c.stored;
  }
}

TEST_F(Document, HandEditedStationsBeyondAnyDrive) {
  // Kilometrage, offset and range far beyond a real drive are taken as not given, as a
  // file's stations would be; values at the bound still apply.
  struct Case {
    std::string zi4;
    int firstStation;
    std::string shown;
    long long span;  // of the shown range, which the diagram pages follow
  };
  const Case cases[] = {
      {"MANUVONBIS=0;2000\r\nKILOMETRIERUNG_ANGEPASST=-2147483648;0\r\n", 0, "0;2000", 2000},
      {"KILOMETRIERUNG_ANGEPASST=2147483647;1\r\n", 0, "0;5001", 5001},
      {"KILOMETRIERUNG_ANGEPASST=-1000000000;1\r\n", -1'000'000'000, "-1000000000;-999994999", 5001},
      {"DEZIMETER_OFFSET=2147483647\r\n", 0, "0;5001", 5001},
      {"DEZIMETER_OFFSET=-2147483647\r\n", 0, "0;5001", 5001},
      {"DEZIMETER_OFFSET=-1000000000\r\n", -1'000'000'000, "0;5001", 5001},
      {"MANUVONBIS=0;2147483647\r\n", 0, "0;5001", 5001},
      {"MANUVONBIS=-2147483648;2147483647\r\nDEZIMETER_OFFSET=99999999999\r\n", 0, "0;5001", 5001},
  };
  for (const Case& c : cases) {
    WriteDrive(0, 5001, 1);
    std::ofstream(dir_ / "fahrt.exp.zi4", std::ios::binary) << c.zi4;
    CRilvexDoc doc;
    ASSERT_TRUE(Open(doc)) << c.zi4;
    EXPECT_EQ(doc.Drive().StationAt(0), c.firstStation) << c.zi4;
    EXPECT_EQ(doc.EditState().Get("MANUVONBIS"), c.shown) << c.zi4;
    EXPECT_EQ(std::llabs(static_cast<long long>(doc.Drive().RangeEnd()) - doc.Drive().RangeStart()),
              c.span)
        << c.zi4;
    doc.DiscardEdits();
    doc.Close(prompts_);
  }
}

TEST_F(Document, HeaderValuesTooLongAreReadAsEmptyKeptAndTold) {
  WriteDrive(0, 501, 1);
  const std::string huge(kMaxHeaderValueSize + 1, 'x');
  const std::string fits(kMaxHeaderValueSize, 'y');
  std::ofstream(dir_ / "fahrt.exp.zi4", std::ios::binary)
      << "UBERSCHRIFT_ZEILE_1=" << fits << "\r\nUBERSCHRIFT_ZEILE_2=" << huge
      << "\r\nKOPFFUSSDATEN=[1][" << huge << "]\r\n";
  CRilvexDoc doc;
  ASSERT_TRUE(Open(doc));
  EXPECT_EQ(doc.EditState().Heading(1), fits);
  // Read as empty, but kept: the file keeps what the user wrote, however long.
  EXPECT_EQ(doc.EditState().Heading(2), "");
  EXPECT_EQ(doc.EditState().HeaderFooterFields()[0], "");
  EXPECT_EQ(doc.EditState().Get("UBERSCHRIFT_ZEILE_2"), huge);
  EXPECT_EQ(doc.EditState().Get("KOPFFUSSDATEN").size(), huge.size() + 5);
  ASSERT_EQ(prompts_.Shown().size(), 2u);
  EXPECT_EQ(prompts_.Shown()[0].text, "Der Eintrag UBERSCHRIFT_ZEILE_2 im Bearbeitungsstand\n" +
                                          (dir_ / "fahrt.exp.zi4").string() +
                                          "\nist mit 65537 Zeichen zu lang (h\xF6"
                                          "chstens 65536) und wird nicht "
                                          "\xFC"
                                          "bernommen.");
  EXPECT_NE(prompts_.Shown()[1].text.find("KOPFFUSSDATEN"), std::string::npos);
}

TEST_F(Document, AdjustmentsChosenAtTheFirstOpening) {
  WriteDrive(1000, 4001, 1);  // 1000 ... 5000 dm
  answer_ = [](VorabanpassungenLogic& dialog) {
    dialog.SetAdjust(true);
    dialog.EditNewStart("0");
    dialog.SetReverse(true);
    return dialog.Ok();
  };
  CRilvexDoc doc;
  ASSERT_TRUE(Open(doc));
  EXPECT_EQ(doc.EditState().KilometrageText(), "0;1");
  EXPECT_EQ(doc.EditState().Get("BOOL_SPIEGELN"), "1");
  EXPECT_EQ(doc.Drive().StationAt(0), 4000);  // from 0 ... 4000, then reversed
  EXPECT_EQ(doc.Drive().KilometrageShift(), 1000);
}

TEST_F(Document, TextsSurviveClosingAndReopening) {
  WriteDrive(0, 100, 1, {{10, "Schacht"}, {20, "  Kante"}, {30, "Riss"}});
  {
    CRilvexDoc doc;
    ASSERT_TRUE(Open(doc));
    ASSERT_EQ(doc.StarTexts().size(), 3u);
    EXPECT_EQ(doc.StarTexts()[0].text, "Schacht");
    EXPECT_EQ(doc.StarTexts()[1].text, "  Kante");  // kept as the export reader cut it
    doc.StarTexts()[2].text = "Riss_quer <3> #1";
    doc.StarTexts()[2].group = 2;
    doc.FreeTexts().push_back({50, 0, "frei_<x>", 4});
    doc.RangeTexts().push_back({10, 40, "Baustelle", 1});
    doc.Excluded().Add(60, 70, "ohne_Erkennung");
    doc.Close(prompts_);
  }
  WriteDrive(0, 100, 1, {{10, "Schacht"}, {20, "  Kante"}});  // the comment at 3.0 m is gone
  {
    CRilvexDoc doc;
    ASSERT_TRUE(Open(doc));
    ASSERT_EQ(doc.StarTexts().size(), 2u);
    EXPECT_EQ(doc.FreeTexts(), (std::vector<TEXTDATEN>{{50, 0, "frei_<x>", 4}}));
    EXPECT_EQ(doc.RangeTexts(), (std::vector<BEREICHSTEXTDATEN>{{10, 40, "Baustelle", 1}}));
    ASSERT_EQ(doc.Excluded().Ranges().size(), 1u);
    EXPECT_EQ(doc.Excluded().Ranges()[0].remark, "ohne_Erkennung");
    doc.Close(prompts_);
  }
  WriteDrive(0, 100, 1, {{10, "Schacht"}, {30, "Riss"}});
  {
    CRilvexDoc doc;
    ASSERT_TRUE(Open(doc));
    // Its stored text went with the earlier close, silently.
    EXPECT_EQ(doc.StarTexts()[1].text, "Riss");
  }

  // "_", "<" and ">" come back; a "#" does not.
  CRilvexDoc texts;
  WriteDrive(0, 100, 1, {{30, "Riss"}});
  ASSERT_TRUE(Open(texts));
  texts.StarTexts()[0].text = "a_b<c>#d";
  texts.Close(prompts_);
  CRilvexDoc back;
  ASSERT_TRUE(Open(back));
  EXPECT_EQ(back.StarTexts()[0].text, "a_b<c>d");
}

// A stored star text goes to the first star text of its station; one without a star
// text is dropped; a later one for the same station wins.
TEST_F(Document, StoredStarTextsFindTheFirstOfTheirStation) {
  std::ofstream(path_, std::ios::binary) << "IMEXPORT001 FELDTRENNER=;\r\n***\r\n"
                                            "1.0;0.0010;3.5;erste\r\n"
                                            "1.0;0.0010;3.5;zweite\r\n"
                                            "1.0;0.0011;3.5;dritte\r\n"
                                            "1.0;0.0012;3.5;\r\n***\r\n";
  std::ofstream(dir_ / "fahrt.exp.zi4", std::ios::binary)
      << "STERNTEXTE=10_alt<1>_12_keiner<1>_11_neu<2>_10_erste neu<3>_\r\n";
  CRilvexDoc doc;
  ASSERT_TRUE(Open(doc));
  EXPECT_EQ(doc.StarTexts(),
            (std::vector<TEXTDATEN>{
                {10, 10, "erste neu", 3}, {10, 10, "zweite", 0}, {11, 11, "neu", 2}}));
}

TEST_F(Document, ResetDiscardsEverything) {
  WriteDrive(0, 200, 1);
  {
    CRilvexDoc doc;
    ASSERT_TRUE(Open(doc));
    doc.Close(prompts_);
  }
  ASSERT_TRUE(fs::exists(dir_ / "fahrt.exp.zi4"));
  CRilvexDoc doc;
  ASSERT_TRUE(Open(doc));
  prompts_.QueueAnswer(PromptAnswer::Yes);
  ASSERT_TRUE(CRilvexDoc::ConfirmReset(prompts_));
  EXPECT_EQ(prompts_.Shown().back().defaultAnswer, PromptAnswer::No);
  doc.DiscardEdits();
  doc.Close(prompts_);
  EXPECT_FALSE(fs::exists(dir_ / "fahrt.exp.zi4"));
  CRilvexDoc fresh;
  ASSERT_TRUE(Open(fresh));
  EXPECT_TRUE(fresh.WasNewFile());
  EXPECT_EQ(adjustmentsAsked_, 2);
}

TEST_F(Document, IncompleteRecordingIsToldAtTheFirstOpeningOnly) {
  std::ofstream(path_, std::ios::binary)
      << samplegen::GenerateSample({.points = 101, .seed = 3, .missingClosingSeparator = true});
  CRilvexDoc doc;
  ASSERT_TRUE(Open(doc));
  ASSERT_EQ(prompts_.Shown().size(), 1u);
  EXPECT_EQ(prompts_.Shown()[0].icon, PromptIcon::Warning);
  EXPECT_EQ(prompts_.Shown()[0].text,
            "Achtung!\n\nDie Messreihe ist eventuell unvollständig bzw. wurde abgebrochen.\n"
            "Es stehen  10.1 m  Messwerte zur Verfügung, von Station  0.0  bis  10.1."_cp1252);
  doc.Close(prompts_);
  CRilvexDoc again;
  ASSERT_TRUE(Open(again));
  EXPECT_EQ(prompts_.Shown().size(), 1u);
}

TEST_F(Document, RefusedFiles) {
  std::ofstream(path_, std::ios::binary) << "";  // zero bytes: an import without data
  std::ofstream(dir_ / "fahrt.exp.zi4", std::ios::binary) << "MANUVONBIS=1;2\r\n";
  CRilvexDoc doc;
  EXPECT_FALSE(Open(doc));
  EXPECT_EQ(prompts_.Shown().back().text, "Unerwartetes Dateiformat.");
  doc.Close(prompts_);  // a refused document writes and deletes nothing
  EXPECT_EQ(ReadAll(dir_ / "fahrt.exp.zi4"), "MANUVONBIS=1;2\r\n");

  path_ = dir_ / "missing.exp";
  CRilvexDoc missing;
  EXPECT_FALSE(Open(missing));
  EXPECT_FALSE(fs::exists(dir_ / "missing.exp.zi4"));
}

// POSIX only: file kinds, permissions, locks and processes of their own.
#ifndef _WIN32
// A folder given as the measurement file, or one whose name cannot be opened: refused
// with the system's reason; no ".zi4" appears and the folder is left as it was.
TEST_F(Document, FolderOrDanglingLinkAsMeasurementFile) {
  const fs::path folder = dir_ / "fahrt.dir";
  fs::create_directory(folder);
  const fs::path link = dir_ / "link.exp";
  fs::create_symlink(dir_ / "gone.exp", link);
  for (const fs::path& path : {folder, link}) {
    path_ = path;
    CRilvexDoc doc;
    EXPECT_FALSE(Open(doc)) << path;
    ASSERT_FALSE(prompts_.Shown().empty());
    EXPECT_EQ(prompts_.Shown().back().icon, PromptIcon::Error);
    EXPECT_TRUE(prompts_.Shown().back().text.starts_with(path.string() + ":\n")) << path;
    doc.Close(prompts_);
    EXPECT_FALSE(fs::exists(CRilvexDoc::EditStatePath(path))) << path;
  }
  EXPECT_TRUE(fs::is_empty(folder));
}

// A measurement file or a .zi4 far beyond any real one (sparse: no disk): refused with
// its size, read into no memory, and neither .zi4 nor lock left behind.
TEST_F(Document, HugeMeasurementFileOrEditState) {
  path_ = dir_ / "huge.pbs";
  std::ofstream(path_, std::ios::binary) << "PM01BS02\r\n";
  fs::resize_file(path_, std::uintmax_t{40} << 30);
  CRilvexDoc doc;
  EXPECT_FALSE(Open(doc));
  EXPECT_EQ(prompts_.Shown().back().text,
            path_.string() + ":\nzu groß: 40960 MB, höchstens 1024 MB"_cp1252);
  doc.Close(prompts_);
  EXPECT_FALSE(fs::exists(CRilvexDoc::EditStatePath(path_)));
  EXPECT_FALSE(fs::exists(CRilvexDoc::LockPath(path_)));

  path_ = dir_ / "fahrt.exp";
  WriteDrive(0, 101, 1);
  const fs::path zi4 = CRilvexDoc::EditStatePath(path_);
  std::ofstream(zi4, std::ios::binary) << "VERSION=40000\r\n";
  fs::resize_file(zi4, kMaxEditStateFileBytes + 1);
  CRilvexDoc second;
  EXPECT_FALSE(Open(second));
  EXPECT_NE(prompts_.Shown().back().text.find("kann nicht gelesen werden: zu groß: 513 MB"_cp1252),
            std::string::npos)
      << prompts_.Shown().back().text;
  second.Close(prompts_);
  EXPECT_EQ(fs::file_size(zi4), kMaxEditStateFileBytes + 1);
  EXPECT_FALSE(fs::exists(CRilvexDoc::LockPath(path_)));
}

// A pipe or a device given as the measurement file: refused at once, neither waited on
// nor read without end.
TEST_F(Document, PipeOrDeviceAsMeasurementFile) {
  const fs::path pipe = dir_ / "fahrt.pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const fs::path& path : {pipe, fs::path("/dev/zero")}) {
    path_ = path;
    CRilvexDoc doc;
    EXPECT_FALSE(Open(doc)) << path;
    EXPECT_TRUE(prompts_.Shown().back().text.starts_with(path.string() + ":\n")) << path;
    CMessFahrtDaten drive;
    EXPECT_FALSE(drive.LoadFromFile(path, prompts_).read) << path;
  }
  EXPECT_FALSE(fs::exists(CRilvexDoc::EditStatePath(pipe)));

  // Named as comparison drives by a .zi4, they leave their slots empty.
  path_ = dir_ / "fahrt.exp";
  WriteDrive(0, 101, 1);
  std::ofstream(dir_ / "fahrt.exp.zi4", std::ios::binary)
      << "VGL_PATH_1=" << pipe.string() << "\r\nVGL_PATH_2=/dev/zero\r\n";
  CRilvexDoc doc;
  EXPECT_TRUE(Open(doc));
}

// A ".zi4" that is a folder or a read-only file: the file opens as new, closing tells
// "Fehler 7722", and the folder or file and the measurement file stay as they were.
// A .zi4 the system does not let its user write, whatever its mode bits say, is
// reported at each save and stays as it was.
TEST_F(Document, ZI4ThatCannotBeWritten) {
  WriteDrive(0, 501, 1);
  const std::string measurement = ReadAll(path_);
  const fs::path zi4 = CRilvexDoc::EditStatePath(path_);
  // Others may make files in the folder; the .zi4 itself is what must refuse.
  fs::permissions(dir_, fs::perms::all);
  constexpr auto kRead = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  for (const fs::perms mode : {kRead, kRead | fs::perms::owner_write}) {
    // A file its owner may write binds only someone else, and root is nobody else.
    if (mode != kRead && !testing::RunningAsRoot()) continue;
    fs::remove_all(zi4);
    std::ofstream(zi4, std::ios::binary) << "MANUVONBIS=0;200\r\n";
    fs::permissions(zi4, mode);
    const int result = testing::RunAsOtherUser([&] {
      ScriptedPrompts prompts;
      CRilvexDoc doc;
      DocumentHost host{prompts, defaults_, [](VorabanpassungenLogic& d) { return d.Ok(); }};
      if (!doc.Open(path_, host) || doc.WasNewFile()) return 1;
      if (doc.Close(prompts)) return 2;
      return prompts.Shown().empty() || prompts.Shown().back().title != "Fehler 7722" ? 3 : 0;
    });
    EXPECT_EQ(result, 0) << static_cast<int>(mode);
    EXPECT_EQ(ReadAll(zi4), "MANUVONBIS=0;200\r\n");
    EXPECT_EQ(ReadAll(path_), measurement);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
  }
  fs::permissions(zi4, fs::perms::owner_all);
}

// A .zi4 that exists but cannot be read is no first opening: the measurement file is
// refused with a message, and the .zi4 is neither replaced nor deleted.
TEST_F(Document, ZI4ThatCannotBeReadIsNeverReplaced) {
  WriteDrive(0, 501, 1);
  const fs::path zi4 = CRilvexDoc::EditStatePath(path_);
  const std::string edits = "MANUVONBIS=0;200\r\nABSCHNITTE=[0|350|40|10|1|1|1||||]\r\n";
  enum class Kind { Folder, AnotherUsersFile };
  for (const Kind kind : {Kind::Folder, Kind::AnotherUsersFile}) {
    fs::remove_all(zi4);
    if (kind == Kind::Folder) {
      fs::create_directory(zi4);
    } else {
      std::ofstream(zi4, std::ios::binary) << edits;
      fs::permissions(zi4, testing::RunningAsRoot() ? fs::perms::owner_read | fs::perms::owner_write
                                                    : fs::perms::none);
    }
    const int result = testing::RunAsOtherUser([&] {
      ScriptedPrompts prompts;
      CRilvexDoc doc;
      DocumentHost host{prompts, defaults_, [](VorabanpassungenLogic& d) { return d.Ok(); }};
      if (doc.Open(path_, host)) return 1;
      if (doc.Refusal() != OpenRefusal::EditStateUnreadable) return 2;
      doc.Close(prompts);
      const std::string expected = "Die Bearbeitungsdatei\n" + zi4.string() + "\nkann nicht";
      return prompts.Shown().size() == 1 && prompts.Shown()[0].icon == PromptIcon::Error &&
                     prompts.Shown()[0].text.starts_with(expected)
                 ? 0
                 : 3;
    });
    EXPECT_EQ(result, 0) << static_cast<int>(kind);
    fs::permissions(zi4, fs::perms::owner_all);
    if (kind == Kind::Folder) {
      EXPECT_TRUE(fs::is_directory(zi4));
    } else {
      EXPECT_EQ(ReadAll(zi4), edits);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
  }
}

// One program at a time edits a file. While a document of it is open, a second one,
// in this program or another, is refused with who has it; reading without saving is
// not; after the first closed, the second opens.
TEST_F(Document, SecondEditorOfAFileIsRefusedWhileTheFirstHasIt) {
  WriteDrive(0, 501, 1);
  const auto open = [&](CRilvexDoc& doc, ScriptedPrompts& prompts, bool writes) {
    DocumentHost host{prompts, defaults_, [](VorabanpassungenLogic& d) { return d.Ok(); }, writes,
                      std::chrono::milliseconds(0)};
    return doc.Open(path_, host);
  };
  const pid_t holder = getpid();
  const auto refused = [&] {
    ScriptedPrompts prompts;
    CRilvexDoc doc;
    if (open(doc, prompts, true)) return 1;
    if (doc.Refusal() != OpenRefusal::EditStateBusy || prompts.Shown().size() != 1) return 2;
    const std::string& text = prompts.Shown()[0].text;
    return text.starts_with("Die Datei wird gerade von ") &&
                   text.find(", Prozess " + std::to_string(holder) + " bearbeitet:\n") !=
                       std::string::npos
               ? 0
               : 3;
  };
  CRilvexDoc first;
  ScriptedPrompts prompts;
  ASSERT_TRUE(open(first, prompts, true));
  EXPECT_EQ(refused(), 0);
  EXPECT_EQ(testing::RunAsOtherUser(refused), 0);
  {
    CRilvexDoc reader;
    EXPECT_TRUE(open(reader, prompts, false));
  }
  first.Close(prompts);
  CRilvexDoc second;
  EXPECT_TRUE(open(second, prompts, true));
  second.Close(prompts);
  EXPECT_TRUE(prompts.Shown().empty());
  // Nothing beside the measurement file and its edit state stays.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

// Something else at the lock's name is no missing lock: the file opens, the user is told
// why nothing of it will be saved, and neither saving nor the reset touches the .zi4.
TEST_F(Document, UntrustedLockOpensTheFileWithoutWriting) {
  WriteDrive(0, 501, 1);
  const std::string measurement = ReadAll(path_);
  const fs::path zi4 = CRilvexDoc::EditStatePath(path_);
  const fs::path lock = CRilvexDoc::LockPath(path_);
  std::ofstream(zi4, std::ios::binary) << "MANUVONBIS=0;300\r\n";
  fs::create_hard_link(path_, lock);
  for (const bool reset : {false, true}) {
    ScriptedPrompts prompts;
    DocumentHost host{prompts, defaults_, [](VorabanpassungenLogic& d) { return d.Ok(); }, true,
                      std::chrono::milliseconds(0)};
    CRilvexDoc doc;
    ASSERT_TRUE(doc.Open(path_, host));
    EXPECT_TRUE(doc.Unlocked());
    ASSERT_EQ(prompts.Shown().size(), 1u);
    EXPECT_NE(prompts.Shown()[0].text.find("kann nicht gesperrt werden"), std::string::npos)
        << prompts.Shown()[0].text;
    doc.EditState().SetShownRange({0, 200});
    EXPECT_FALSE(doc.StoreEditState(prompts));
    if (reset) doc.DiscardEdits();
    EXPECT_FALSE(doc.Close(prompts));
    EXPECT_EQ(prompts.Shown().size(), 1u);
    EXPECT_EQ(ReadAll(zi4), "MANUVONBIS=0;300\r\n");
    EXPECT_EQ(ReadAll(path_), measurement);
  }
}
#endif

}  // namespace
}  // namespace rilvex
