// Opening a document from one fuzz input: the first byte chooses a layout's header
// lines, the bytes up to "\n--zi4--\n" are the rest of the measurement file and the
// bytes after it its ".zi4" (no ".zi4" without the marker: a first opening). After the
// ".zi4", each "\n--vgl--\n" starts another file, "v1.dat" to "v4.dat" in the scratch
// folder, which is the current directory while the document lives, so that the ".zi4"
// can name them as comparison drives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "document/RilvexDoc.h"
#include "evaluation/Detection.h"
#include "platform/MemoryProfile.h"
#include "platform/ScriptedPrompts.h"

namespace rilvex::fuzz {

inline constexpr std::string_view kZi4Marker = "\n--zi4--\n";
inline constexpr std::string_view kComparisonMarker = "\n--vgl--\n";

inline std::string ComparisonFileName(int n) { return "v" + std::to_string(n) + ".dat"; }

// Writes the comparison files of `rest` and returns the part before them.
inline std::string_view WriteComparisonFiles(std::string_view rest) {
  const auto [head, files] = SplitAt(rest, kComparisonMarker);
  std::string_view more = files;
  bool any = rest.size() != head.size();
  for (int n = 1; n <= 4; ++n) {
    const auto path = ScratchFolder() / ComparisonFileName(n);
    if (!any) {
      std::filesystem::remove(path);
      continue;
    }
    const auto [file, next] = SplitAt(more, kComparisonMarker);
    WriteFile(path, file);
    any = more.size() != file.size();
    more = next;
  }
  return head;
}

// The scratch folder as the current directory, the fuzzer's own given back after.
struct InScratchFolder {
  std::filesystem::path previous = std::filesystem::current_path();
  InScratchFolder() { std::filesystem::current_path(ScratchFolder()); }
  ~InScratchFolder() { std::filesystem::current_path(previous); }
  InScratchFolder(const InScratchFolder&) = delete;
  InScratchFolder& operator=(const InScratchFolder&) = delete;
};

struct OpenedDocument {
  InScratchFolder inScratch;
  ScriptedPrompts prompts;
  FahrtEinstellungen defaults;
  MemoryProfile profile;
  CRilvexDoc doc;
  std::filesystem::path path = ScratchFolder() / "fahrt.dat";
  std::string measurement;  // the file's bytes, which nothing may change
  bool opened = false;

  OpenedDocument(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const auto [body, rest] = SplitAt(AsText(data + 1, size - 1), kZi4Marker);
    measurement = LayoutPrefix(data[0]);
    measurement.append(body);
    WriteFile(path, measurement);
    const auto zi4Path = CRilvexDoc::EditStatePath(path);
    std::filesystem::remove(zi4Path);
    const std::string_view zi4 = WriteComparisonFiles(rest);
    if (AsText(data, size).find(kZi4Marker) != std::string_view::npos) WriteFile(zi4Path, zi4);
    DocumentHost host{prompts, defaults, [](VorabanpassungenLogic& dialog) { return dialog.Ok(); }};
    opened = doc.Open(path, host);
  }

  // Detection as the command runs it, in the mode given and the document's trough limit
  // or the one given.
  bool Detect(int mode, std::optional<std::string> trough = std::nullopt) {
    const auto choose = [mode, &trough](const DetectionChoice& initial) {
      DetectionChoice choice = initial;
      choice.mode = ToDetectionMode(mode);
      if (trough) choice.troughLimit = *trough;
      return std::optional(choice);
    };
    return DetectAll(doc.EditState(), doc.Drive(), doc.Exceedances(), doc.Excluded(), profile,
                     prompts, choose);
  }

  void CheckMeasurementUnchanged() const {
    if (ReadFile(path) != measurement) Fail("the measurement file was changed");
  }

  // The report program rebuilt, then the close, which writes the ".zi4".
  void ReportAndClose() {
    doc.RebuildReport();
    Keep(static_cast<std::size_t>(doc.Report().PageCount()));
    doc.Close(prompts);
    CheckMeasurementUnchanged();
  }
};

}  // namespace rilvex::fuzz
