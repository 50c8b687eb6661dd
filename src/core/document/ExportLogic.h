// The dialog "Messdatenexport": the measured points of a document's main drive as text,
// into a file or onto the clipboard. The choice of decimal character and separator is
// kept in the profile only after an export.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "document/RilvexDoc.h"
#include "measurement/Export.h"
#include "platform/Profile.h"
#include "platform/Prompts.h"

namespace rilvex {

class ExportLogic {
 public:
  ExportLogic(const CRilvexDoc& doc, Profile& profile, Prompts& prompts);

  // As the controls show them; the dialog writes the user's choice here.
  ExportSettings& Settings() { return settings_; }
  const ExportSettings& Settings() const { return settings_; }
  // The other separator's field is enabled only while that choice is selected.
  bool OtherEnabled() const { return settings_.separator == 3; }
  std::string ProposedFileName() const { return ProposedExportFileName(doc_.Title()); }

  // Both export buttons: the text to export, or nothing when the choice cannot export
  // (the user has been told why).
  std::optional<std::string> Text() const;
  // "in Datei speichern" once the user chose `path`: the text written atomically, the
  // user told, the choice kept. False when nothing was written; the user was told why
  // and an existing file is as it was.
  bool SaveToFile(const std::filesystem::path& path, const std::string& text);
  // "in Zwischenablage " once the text is on the clipboard.
  void Copied();

 private:
  const CRilvexDoc& doc_;
  Profile& profile_;
  Prompts& prompts_;
  ExportSettings settings_;
};

}  // namespace rilvex
