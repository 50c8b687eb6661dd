// Opening a document from one fuzz input: the first byte chooses a layout's header
// lines, the bytes up to "\n--zi4--\n" are the rest of the measurement file and the
// bytes after it its ".zi4" (no ".zi4" without the marker: a first opening).
#pragma once

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "document/RilvexDoc.h"
#include "evaluation/Detection.h"
#include "platform/MemoryProfile.h"
#include "platform/ScriptedPrompts.h"

namespace rilvex::fuzz {

inline constexpr std::string_view kZi4Marker = "\n--zi4--\n";

struct OpenedDocument {
  ScriptedPrompts prompts;
  FahrtEinstellungen defaults;
  MemoryProfile profile;
  CRilvexDoc doc;
  std::filesystem::path path = ScratchFolder() / "fahrt.dat";
  std::string measurement;  // the file's bytes, which nothing may change
  bool opened = false;

  OpenedDocument(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const auto [body, zi4] = SplitAt(AsText(data + 1, size - 1), kZi4Marker);
    measurement = LayoutPrefix(data[0]);
    measurement.append(body);
    WriteFile(path, measurement);
    const auto zi4Path = CRilvexDoc::EditStatePath(path);
    std::filesystem::remove(zi4Path);
    if (AsText(data, size).find(kZi4Marker) != std::string_view::npos) WriteFile(zi4Path, zi4);
    DocumentHost host{prompts, defaults, [](VorabanpassungenLogic& dialog) { return dialog.Ok(); }};
    opened = doc.Open(path, host);
  }

  // Detection as the command runs it, in the mode given and the document's trough limit.
  bool Detect(int mode) {
    const auto choose = [mode](const DetectionChoice& initial) {
      DetectionChoice choice = initial;
      choice.mode = ToDetectionMode(mode);
      return std::optional(choice);
    };
    return DetectAll(doc.EditState(), doc.Drive(), doc.Exceedances(), doc.Excluded(), profile,
                     prompts, choose);
  }

  void CheckMeasurementUnchanged() const {
    if (ReadFile(path) != measurement) Fail("the measurement file was changed");
  }
};

}  // namespace rilvex::fuzz
