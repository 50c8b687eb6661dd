// The evaluation as two tables a spreadsheet opens by double-click: "abschnitte.csv"
// with the sections and "ueberschreitungen.csv" with the exceedances. Windows-1252,
// CR LF, ";" between the cells, a decimal comma, one header row.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "document/RilvexDoc.h"
#include "platform/Files.h"

namespace rilvex {

inline constexpr std::string_view kSectionsTableName = "abschnitte.csv";
inline constexpr std::string_view kExceedancesTableName = "ueberschreitungen.csv";

// A cell: quoted, with quotes doubled, when it holds ";", a quote or a line end.
std::string CsvCell(std::string_view text);

// The tables of the document's current sections, report and exceedances.
std::string SectionsTable(CRilvexDoc& doc);
std::string ExceedancesTable(CRilvexDoc& doc);

struct TablesWriteResult {
  WriteError error;              // number 0: both written
  std::filesystem::path failed;  // the file that could not be written
};
// The report rebuilt, then both tables written atomically into the folder.
TablesWriteResult WriteEvaluationTables(CRilvexDoc& doc, const std::filesystem::path& folder);

}  // namespace rilvex
