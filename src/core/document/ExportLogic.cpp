/*
 * Turns the document's drive into export text under the chosen settings, writes that text to a
 * file and remembers the settings. Text comes first; the caller passes its result to SaveToFile,
 * or puts it on the clipboard and then calls Copied. A refused or failed save returns before the
 * profile is touched.
 */
#include "document/ExportLogic.h"

#include "platform/Files.h"
#include "text/Cp1252.h"
#include "text/Numbers.h"

namespace rilvex {

using namespace literals;

// Document, profile and prompts are held by reference and must outlive this object; the settings
// are loaded once, here.
ExportLogic::ExportLogic(const CRilvexDoc& doc, Profile& profile, Prompts& prompts)
    : doc_(doc), profile_(profile), prompts_(prompts), settings_(LoadExportSettings(profile)) {}

std::optional<std::string> ExportLogic::Text() const {
  // Checked at each call, as the dialog can change the settings through Settings() at any time.
  if (const auto problem = ExportProblem(settings_)) {
    prompts_.Stop(*problem);
    return std::nullopt;
  }
  return BuildExportText(doc_.Drive(), settings_.decimal == 0, SeparatorOf(settings_));
}

bool ExportLogic::SaveToFile(const std::filesystem::path& path, const std::string& text) {
  // Only for the messages, which are Windows-1252; the file itself is opened by the unconverted
  // path.
  const std::string shown = Utf8ToCp1252(path.string());
  // The measurement file and its own files are never written, not even by an export.
  if (!doc_.Path().empty() && CRilvexDoc::IsFileOf(doc_.Path(), path)) {
    prompts_.Error("Die Datei\n"_cp1252 + shown +
                   "\ngehört zur geöffneten Messfahrt und wird nicht überschrieben.\n"
                   "Die Daten wurden nicht gespeichert."_cp1252);
    return false;
  }
  const WriteError error =
      WriteFileAtomically(path, text,
                          doc_.Path().empty() ? std::vector<std::filesystem::path>()
                                              : CRilvexDoc::OwnFiles(doc_.Path()));
  if (error.number != 0) {
    prompts_.Error("Die Datei\n"_cp1252 + shown + "\nkonnte nicht geschrieben werden (Fehler " +
                   FormatInt(error.number) + ": " + Utf8ToCp1252(error.reason) +
                   ").\nDie Daten wurden nicht gespeichert.");
    return false;
  }
  prompts_.Information(kExportSavedMessage);
  SaveExportSettings(profile_, settings_);
  return true;
}

void ExportLogic::Copied() {
  prompts_.Information(kExportCopiedMessage);
  SaveExportSettings(profile_, settings_);
}

}  // namespace rilvex
