// rilvex-samplegen: writes one synthetic measurement file.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "SampleGenerator.h"

namespace {

using rilvex::samplegen::SampleOptions;

// Turns command-line arguments into a SampleOptions, has the generator build the whole file in
// memory and writes the bytes to disk. The argument loop in main fills the options and throws
// BadArguments for what it can't read. Checks that need several options together wait until the
// loop has ended, since arguments may come in any order. With --header-lines the run prints one
// number and writes nothing; otherwise the sample is written first and its companion file second.
// The exit code is 0 for success, 1 for a failed write and 2 for unusable arguments or options.
constexpr std::string_view kUsage =
    "Usage: rilvex-samplegen --layout NAME --points N [options] -o FILE\n"
    "       rilvex-samplegen --layout NAME [options] --header-lines\n"
    "\n"
    "  --layout NAME            pm01bs02, imexport001, pm01bs01, datum, strasse, grenzwert,\n"
    "                           position, dated, planograph or printout\n"
    "  --points N               number of measurement points (default 2000)\n"
    "  --seed S                 random seed (default 1)\n"
    "  --descending             stations run downward\n"
    "  --start DM               lowest station in decimetres (default 0)\n"
    "  --step DM                station spacing in decimetres (default 1)\n"
    "  --lf-only                end lines with LF instead of CR LF\n"
    "  --cr-only                text layouts: end lines with CR instead of CR LF\n"
    "  --no-closing-separator   pm01bs02, imexport001: leave out the closing \"***\"\n"
    "  --lf-in-double           pm01bs02: runs of 3.25 m lane width, whose number holds 0x0A\n"
    "  --clean-doubles          pm01bs02: keep the bytes 0x0A and 0x0D out of all numbers\n"
    "  --separator SEP          imexport001 field separator (default \";\", TABULATOR for tab)\n"
    "  --decimal comma|point    decimal mark (default: by layout and seed)\n"
    "  --date-form zeit|semicolon  datum: the form of the date line (default: by seed)\n"
    "  --companion              grenzwert: also write the comment file, FILE with \".PGC\"\n"
    "                           for its extension (FILE needs one of three letters)\n"
    "  --comma-lines            grenzwert: some lines with a decimal comma\n"
    "  --limit-after            planograph: the \"Grenzwert [mm]:\" line after the records\n"
    "  --text-line              printout: text lines among the data and at the end\n"
    "  --zero-last              printout: a last data line at station 0\n"
    "  --equal-runs             printout: runs of lines at one station\n"
    "  --single-digit-limit     printout: \"Grenzwert: 4 mm\" without a decimal digit\n"
    "  --multi-track            printout: three tracks, a file the readers refuse\n"
    "  --header-lines           print the number of lines before the first record and exit\n"
    "  -o FILE                  the file to write\n";

// Kept apart from std::invalid_argument, which the generator throws: this one derives from
// runtime_error, that one from logic_error, so main can print the usage text for the first and
// only the message for the second.
struct BadArguments : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The type is chosen by the field that takes the result, and it sets the range. "-5" parses for
// the long long of --points and is left for the generator to judge, while the unsigned --seed
// refuses "-1" here.
template <class T>
T ParseNumber(std::string_view option, std::string_view text) {
  T value{};
  const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that doesn't fit and still reports success, so the end
  // pointer must be checked too: "12x" gives 12 with the pointer at "x". Empty text and numbers
  // too large for T set ec and end in the same message.
  if (res.ec != std::errc() || res.ptr != text.data() + text.size())
    throw BadArguments(std::string(option) + " needs a whole number, not \"" + std::string(text) +
                       "\"");
  return value;
}

// Written beside the target first, so that a reader never sees half a file.
// "drive.pgw" gives "drive.PGC"; a name without a three-letter extension gives none.
std::string CompanionPath(const std::string& path) {
  // The tests run on the file name alone, so that a dot in a directory name is not taken for the
  // start of an extension.
  const std::string name = std::filesystem::path(path).filename().string();
  // Five characters are the least that hold one letter, the dot and three more, so ".pgw" alone is
  // refused. The size test must come first, as it keeps the index from wrapping below zero.
  if (name.size() < 5 || name[name.size() - 4] != '.') return {};
  // A dot among the last three characters means a shorter extension: "a.b.c" has a dot four from
  // the end, but its extension is only ".c".
  for (std::size_t i = name.size() - 3; i < name.size(); ++i)
    if (name[i] == '.') return {};
  // Cutting the full path keeps its directory: "out/drive.pgw" becomes "out/drive.PGC".
  return path.substr(0, path.size() - 4) + ".PGC";
}

// Returns false after printing the reason and, once the temporary file was opened, trying to
// remove it. A target that exists is replaced only by the final rename, so a failed write leaves
// it as it was.
bool WriteAtomically(const std::filesystem::path& path, const std::string& bytes) {
  // The suffix goes after the whole name, which keeps the temporary file in the target's
  // directory, so the rename need not cross file systems.
  const std::filesystem::path tmp = path.string() + ".tmp";
  {
    // Binary mode stops Windows from turning each LF into CR LF, which would spoil the chosen line
    // ends and the binary records.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      std::cerr << "rilvex-samplegen: cannot create " << tmp.string() << "\n";
      return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing by hand flushes the buffer while the stream can still be asked about it. A full disk
    // may show only here, and the destructor would swallow the error. The file must also be closed
    // before the rename, which Windows may refuse for an open one.
    out.close();
    if (!out) {
      std::cerr << "rilvex-samplegen: cannot write " << tmp.string() << "\n";
      std::error_code ignored;
      std::filesystem::remove(tmp, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::cerr << "rilvex-samplegen: cannot rename " << tmp.string() << " to " << path.string()
              << ": " << ec.message() << "\n";
    // Reusing ec is fine at this point because its message has already been printed; the outcome
    // of the removal is not looked at.
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  SampleOptions options;
  bool haveLayout = false, headerLines = false;
  std::string companionPath;
  std::string outPath;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string_view arg = argv[i];
      // Takes the argument after the current option and moves i onto it, so the loop doesn't read
      // it again as an option. It takes whatever follows, even text that starts with "--".
      auto value = [&]() -> std::string_view {
        if (i + 1 >= argc) throw BadArguments(std::string(arg) + " needs a value");
        return argv[++i];
      };
      if (arg == "--help" || arg == "-h") {
        // Help ends the run at once, but only when the loop reaches it: a bad argument further
        // left is reported first.
        std::cout << kUsage;
        return 0;
      } else if (arg == "--layout") {
        const auto name = value();
        const auto layout = rilvex::samplegen::ParseLayout(name);
        if (!layout) throw BadArguments("unknown layout \"" + std::string(name) + "\"");
        options.layout = *layout;
        haveLayout = true;
      } else if (arg == "--points") {
        options.points = ParseNumber<long long>(arg, value());
      } else if (arg == "--seed") {
        options.seed = ParseNumber<unsigned>(arg, value());
      } else if (arg == "--start") {
        options.startStationDm = ParseNumber<long long>(arg, value());
      } else if (arg == "--step") {
        options.stepDm = ParseNumber<int>(arg, value());
      } else if (arg == "--descending") {
        options.descending = true;
      } else if (arg == "--lf-only") {
        options.lfOnly = true;
      } else if (arg == "--no-closing-separator") {
        options.missingClosingSeparator = true;
      } else if (arg == "--lf-in-double") {
        options.lfInsideDouble = true;
      } else if (arg == "--clean-doubles") {
        options.cleanDoubles = true;
      } else if (arg == "--separator") {
        options.separator = std::string(value());
      } else if (arg == "--decimal") {
        const auto mark = value();
        if (mark == "comma")
          options.decimalMark = rilvex::samplegen::DecimalMark::Comma;
        else if (mark == "point")
          options.decimalMark = rilvex::samplegen::DecimalMark::Point;
        else
          throw BadArguments("--decimal takes comma or point");
      } else if (arg == "--date-form") {
        const auto form = value();
        if (form == "zeit")
          options.dateForm = rilvex::samplegen::DateForm::WithZeit;
        else if (form == "semicolon")
          options.dateForm = rilvex::samplegen::DateForm::WithSemicolon;
        else
          throw BadArguments("--date-form takes zeit or semicolon");
      } else if (arg == "--cr-only") {
        options.crOnly = true;
      } else if (arg == "--companion") {
        options.companion = true;
      } else if (arg == "--comma-lines") {
        options.commaLines = true;
      } else if (arg == "--limit-after") {
        options.limitAfterRecords = true;
      } else if (arg == "--text-line") {
        options.textLine = true;
      } else if (arg == "--zero-last") {
        options.zeroLast = true;
      } else if (arg == "--equal-runs") {
        options.equalRuns = true;
      } else if (arg == "--single-digit-limit") {
        options.singleDigitLimit = true;
      } else if (arg == "--multi-track") {
        options.multiTrack = true;
      } else if (arg == "--header-lines") {
        headerLines = true;
      } else if (arg == "-o" || arg == "--output") {
        outPath = std::string(value());
      } else {
        throw BadArguments("unknown argument \"" + std::string(arg) + "\"");
      }
    }
    if (!haveLayout) throw BadArguments("--layout is required");
    if (!headerLines && outPath.empty()) throw BadArguments("-o FILE is required");
    // Checked before anything is written, so a wrong layout or file name doesn't leave a sample
    // without its companion. With --header-lines no file is written, and the check is skipped.
    if (options.companion && !headerLines) {
      if (options.layout != rilvex::samplegen::Layout::GrenzwertList)
        throw BadArguments("--companion goes with --layout grenzwert");
      companionPath = CompanionPath(outPath);
      if (companionPath.empty())
        throw BadArguments("--companion needs FILE with a three-letter extension, as drive.pgw");
    }

    if (headerLines) {
      std::cout << rilvex::samplegen::HeaderLineCount(options) << "\n";
      return 0;
    }
    // The bytes are generated before WriteAtomically is entered, so options the generator refuses
    // leave no temporary file behind.
    if (!WriteAtomically(outPath, rilvex::samplegen::GenerateSample(options))) return 1;
    // Both calls get the same options, which is what makes the comments fit the points. If this
    // second write fails, the sample already written stays.
    if (!companionPath.empty() &&
        !WriteAtomically(companionPath, rilvex::samplegen::GenerateCompanion(options)))
      return 1;
    return 0;
  } catch (const BadArguments& e) {
    std::cerr << "rilvex-samplegen: " << e.what() << "\n\n" << kUsage;
    return 2;
  } catch (const std::invalid_argument& e) {
    std::cerr << "rilvex-samplegen: " << e.what() << "\n";
    return 2;
  }
}
