// Writes the seed inputs of every fuzz target into a folder, one subfolder per target:
// small drives of every layout from the sample generator, and what the engine makes of
// them (".zi4" files, section texts, report programs, recent.txt, lang.txt).
#include <cstdio>
#include <cstring>
#include <string>

#include "FuzzDocument.h"
#include "evaluation/Abschnitte.h"
#include "settings/LanguageTable.h"
#include "settings/RecentVerwaltung.h"

using namespace rilvex;
namespace fs = std::filesystem;

namespace {

// One sample drive to generate. The name becomes the seed's file name in the subfolders, so a
// second variant of the same name would overwrite the first one's seeds.
struct Variant {
  const char* name;
  samplegen::SampleOptions options;
};

// Gives each of the ten layouts once with few options set, then seven drives with further options
// changed. The order matters: main numbers the drives that open, and that number picks the
// detection mode and flag bits, so an entry added in the middle changes the seeds of those after
// it.
std::vector<Variant> Variants() {
  using samplegen::Layout;
  std::vector<Variant> out;
  const std::pair<const char*, Layout> layouts[] = {
      {"pm01bs02", Layout::PM01BS02},         {"imexport001", Layout::IMEXPORT001},
      {"pm01bs01", Layout::PM01BS01},         {"datum", Layout::DatumColumns},
      {"strasse", Layout::StrasseList},       {"grenzwert", Layout::GrenzwertList},
      {"position", Layout::PositionList},     {"dated", Layout::DatedList},
      {"planograph", Layout::PlanographList}, {"printout", Layout::Printout},
  };
  for (const auto& [name, layout] : layouts) {
    samplegen::SampleOptions o;
    o.layout = layout;
    o.points = 120;
    out.push_back({name, o});
  }
  // The change runs last, so it can override the layout and the 120 points as well. Variant keeps
  // only the pointer to the name, which therefore has to be a literal or live as long as the list.
  auto add = [&](const char* name, Layout layout, auto change) {
    samplegen::SampleOptions o;
    o.layout = layout;
    o.points = 120;
    change(o);
    out.push_back({name, o});
  };
  add("pm01bs02-desc-lf", Layout::PM01BS02, [](auto& o) {
    o.descending = true;
    o.lfInsideDouble = true;
    o.missingClosingSeparator = true;
  });
  add("imexport001-tab", Layout::IMEXPORT001, [](auto& o) {
    o.separator = "TABULATOR";
    o.descending = true;
  });
  add("datum-lf", Layout::DatumColumns, [](auto& o) {
    o.lfOnly = true;
    o.dateForm = samplegen::DateForm::WithSemicolon;
  });
  add("grenzwert-comma", Layout::GrenzwertList, [](auto& o) { o.commaLines = true; });
  add("planograph-after", Layout::PlanographList, [](auto& o) {
    o.limitAfterRecords = true;
    o.crOnly = true;
  });
  add("printout-text", Layout::Printout, [](auto& o) {
    o.textLine = true;
    o.equalRuns = true;
    o.zeroLast = true;
  });
  add("printout-multi", Layout::Printout, [](auto& o) { o.multiTrack = true; });
  return out;
}

// LayoutPrefix reads 0 as "no header" and takes entry selector - 1 of its own list, hence the 1
// added here: layout value 0 gives selector 1, the first entry. The enum and that list have to
// stay in the same order.
std::size_t SelectorOf(samplegen::Layout layout) { return static_cast<std::size_t>(layout) + 1; }

// The sample without the header lines that the selector puts back.
std::string Body(const std::string& text, long long headerLines) {
  // Walks the lines just as LayoutPrefix does, so that one cuts where the other ends. A text
  // without any line feed counts as a single line: with one header line or more to skip, its body
  // is empty. The header put back later is the one of the default options, not the variant's own.
  std::size_t end = 0;
  while (headerLines-- > 0 && end < text.size()) {
    const std::size_t lf = text.find('\n', end);
    end = lf == std::string::npos ? text.size() : lf + 1;
  }
  return text.substr(end);
}

void Put(const fs::path& dir, const std::string& name, std::string_view bytes) {
  fs::create_directories(dir);
  fuzz::WriteFile(dir / name, bytes);
}

// The last line gets its line end too; no lines give an empty text.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) (out += line) += "\r\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const fs::path out = argv[1];
  // Counts the drives that opened, since the continue below skips the increment. It spreads
  // detection modes, flag bits and separators over the seeds.
  int mode = 0;
  for (const Variant& v : Variants()) {
    const std::string text = samplegen::GenerateSample(v.options);
    const std::string body = Body(text, samplegen::HeaderLineCount(v.options));
    const char selector = static_cast<char>(SelectorOf(v.options.layout));
    // Selector 0 adds no header, so the sample goes in whole with its own. The count and character
    // form is needed because a literal "\0" would make an empty string.
    Put(out / "import", v.name, std::string(1, '\0') + text);
    Put(out / "import", std::string(v.name) + "-selected", std::string(1, selector) + body);

    // A document opened, given low limits so that detection finds exceedances, a free
    // text and an excluded range, then closed: its ".zi4" is the program's own.
    const std::string input = std::string(1, selector) + body;
    // The input has no ".zi4" marker, so the constructor deletes any ".zi4" left by the drive
    // before, and this is a first opening.
    fuzz::OpenedDocument f(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    if (!f.opened) {
      Put(out / "open", v.name, input);
      continue;
    }
    CRilvexDoc& doc = f.doc;
    const CMessFahrtDaten& drive = doc.Drive();
    AbschnittListe sections;
    Abschnitt first;
    first.start = drive.RangeStart();
    first.width = 350;
    first.limit = 2;
    first.factorK = "1.00";
    first.unitPrice = "0,60";
    // The copy takes over width, factor and price; only start, limit and, for odd modes, the
    // evaluate flag differ.
    Abschnitt second = first;
    second.start = drive.StationAt(drive.DisplayedCount() / 2);
    second.limit = 3;
    second.evaluate = mode % 2 == 0;
    sections.SetRange(drive.RangeStart(), drive.RangeEnd());
    sections.Insert(0, first);
    sections.Insert(1, second);
    sections.Store(drive);
    SetSections(doc.EditState(), sections.ToText(), drive);
    doc.FreeTexts().push_back({drive.StationAt(3), 0, "Schacht [li]", 1});
    // The literal is split after the escape because "c" is a hex digit and would be read as part
    // of it. The name further down is split before "der" for the same reason.
    doc.Excluded().Add(drive.StationAt(5), drive.StationAt(9),
                       "Br\xFC"
                       "cke");
    f.Detect(mode % 7);
    doc.RebuildReport();
    // Report and section text are copied while the document is open; the ".zi4" is read after
    // Close, which writes it.
    const std::string report = Joined(doc.Report().Lines());
    const std::string sectionText = doc.EditState().SectionsText();
    doc.Close(f.prompts);
    const std::string zi4 = fuzz::ReadFile(CRilvexDoc::EditStatePath(f.path));

    Put(out / "zi4", v.name, zi4);
    Put(out / "report", v.name, report);
    // Eight bytes in front of the section text: start and end of the range as 32-bit integers in
    // the machine's byte order.
    std::string range(8, '\0');
    const std::int32_t ends[2] = {drive.RangeStart(), drive.RangeEnd()};
    std::memcpy(range.data(), ends, sizeof ends);
    Put(out / "sections", v.name, range + sectionText);
    std::string document = input;
    (document += fuzz::kZi4Marker) += zi4;
    Put(out / "open", v.name, document);
    // The low four bits stay the selector, which LayoutPrefix takes modulo 16; bits 4 to 6 hold
    // the detection mode and bit 7 is set for odd modes. Selector 2 in mode 1 gives 0x02 | 0x10 |
    // 0x80 = 0x92.
    document[0] = static_cast<char>(selector | ((mode % 7) << 4) | (mode % 2 ? 0x80 : 0));
    Put(out / "pages", v.name, document);
    Put(out / "sheets", v.name, document);

    // The same drive with two comparison drives of its layout, the second mirrored.
    // Short ones, so that the whole input stays within the fuzzer's length limit.
    samplegen::SampleOptions other = v.options;
    other.points = 40;
    other.seed += 17;
    const std::string comparison = samplegen::GenerateSample(other);
    other.seed += 1;
    other.descending = !other.descending;
    const std::string mirrored = samplegen::GenerateSample(other);
    {
      // Opens the same drive afresh, without the edits made through f. The inner block ends g
      // before f, so the current directory is given back in reverse order.
      fuzz::OpenedDocument g(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
      VergleichsKurvenLogic dialog(g.doc.EditState(), g.prompts);
      dialog.ChooseFile(0, fuzz::ComparisonFileName(1), g.profile);
      dialog.SlotAt(0).offset = "0,0150";
      dialog.ChooseFile(1, fuzz::ComparisonFileName(2), g.profile);
      dialog.SlotAt(1).mirror = true;
      dialog.Ok(g.doc.EditState());
      g.doc.Close(g.prompts);
      // The comparison files are numbered by their order in the input: the first after the marker
      // becomes "v1.dat", the mirrored one "v2.dat", matching the names chosen in the dialog
      // above.
      std::string withComparisons = input;
      (withComparisons += fuzz::kZi4Marker) += fuzz::ReadFile(CRilvexDoc::EditStatePath(g.path));
      (withComparisons += fuzz::kComparisonMarker) += comparison;
      (withComparisons += fuzz::kComparisonMarker) += mirrored;
      Put(out / "comparison", v.name, withComparisons);
    }

    // The export reads PM01BS02 and IMEXPORT001 drives; the high bits choose the
    // decimal character and the separator.
    if (v.options.layout == samplegen::Layout::PM01BS02 ||
        v.options.layout == samplegen::Layout::IMEXPORT001) {
      std::string exported = input;
      // Bits 5 and 6 become the separator and bit 7 the decimal character. Selector 2 in mode 5
      // gives 0xA2, which the export target reads as decimal 1 and separator 1.
      exported[0] = static_cast<char>(selector | ((mode % 8) << 5));
      Put(out / "export", v.name, exported);
    }
    ++mode;
  }

  // Option values of rilvex-batch evaluate, on drives of 40 m.
  const std::pair<const char*, std::string> options[] = {
      {"sections", std::string("\x03m2\nt0,8\ns0:375:4:1:2\ns20:350:3:2:1,5:0\nx5:9.5\n")},
      {"descending", std::string("\x0Bm5\ns0:300:2:1:0.6\ns12.5:325:3.5:1:0,60\ns30:300:4:2:1\n")},
      {"excluded", std::string("\x07m0\nt2\ns0:375::1:2\nx30:10\nx-1:1e3\n")},
      {"modes", std::string("\x00m6\ns0:350:1:1:1\n")},
  };
  for (const auto& [name, text] : options) Put(out / "options", name, text);

  // recent.txt as the program writes it, and lang.txt with the built-in rows.
  ScriptedPrompts prompts;
  const fs::path scratch = fuzz::ScratchFolder() / "recent.txt";
  // A list left in the folder would otherwise be loaded and mixed into the seed.
  fs::remove(scratch);
  CRecentVerwaltung recent;
  recent.Load(scratch, prompts);
  const std::vector<std::string> previous = {"B 27", "L 1100 [alt]", "K 64 Ortsdurchfahrt"};
  recent.Remember("Strasse", "A 8", previous);
  recent.Remember("Pruefer",
                  "M. Schr\xF6"
                  "der",
                  {});
  recent.Save(prompts);
  Put(out / "recent", "recent.txt", fuzz::ReadFile(scratch));
  Put(out / "language", "lang.txt", BuiltInLanguageRows());
  // ScratchFolder creates its folder only on the first call, so nothing after this may write
  // there.
  fs::remove_all(fuzz::ScratchFolder());
  return 0;
}
