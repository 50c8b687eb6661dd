/*
 * Builds a document's sections and exceedances as semicolon-separated text and writes each table
 * to its own file. WriteEvaluationTables rebuilds the report first, since the section results come
 * from it, and finishes both texts in memory before it writes the first file. The two builders
 * hand raw cells to AppendRow, which leaves the quoting to CsvCell.
 */
#include "document/EvaluationTables.h"

#include <vector>

#include "evaluation/Abschnitte.h"
#include "text/Cp1252.h"
#include "text/Escapes.h"
#include "text/Fields.h"
#include "text/Numbers.h"
#include "text/StringUtil.h"

namespace rilvex {

using namespace literals;

namespace {

// Spreadsheets of German settings read a decimal comma.
std::string Comma(std::string_view number) { return ReplaceAll(number, ".", ","); }

// The value counts units of its last decimal: a station of 3500 dm with 4 decimals becomes 0,3500
// km.
std::string Scaled(long long value, int decimals) {
  std::string out;
  AppendScaledInt(out, value, decimals);
  return Comma(out);
}

// The separator goes before each cell but the first, so an empty cell keeps its column: a, nothing
// and b give a;;b.
void AppendRow(std::string& table, const std::vector<std::string>& cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) table += ';';
    table += CsvCell(cells[i]);
  }
  table += "\r\n";
}

}  // namespace

std::string CsvCell(std::string_view text) {
  if (text.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(text);
  // For example, a"b;c comes out as "a""b;c".
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string SectionsTable(CRilvexDoc& doc) {
  std::string table;
  AppendRow(table,
            {"von [km]", "bis [km]", "ausgewertet", "Breite [m]", "Grenzwert [mm]", "Faktor k",
             "Einheitspreis", "Fahrbahnoberfläche"_cp1252, "Summe p² [mm²]"_cp1252, "Abzug"});
  const std::vector<ABSCHNITT> sections = ParseSectionsForEvaluation(doc.EditState());
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const ABSCHNITT& s = sections[i];
    // Results are matched by index, so the report must have been built from this same edit state;
    // a caller of SectionsTable alone has to see to that.
    const SectionResult result = doc.Report().Section(static_cast<int>(i));
    AppendRow(table, {Scaled(s.start, 4), Scaled(s.end, 4), s.evaluate ? "ja" : "nein",
                      Scaled(s.width, 2), Scaled(s.limit, 1), Comma(FormatDecimal(s.factorK, 2)),
                      Comma(FormatDecimal(s.unitPrice, 2)), s.surface, FormatInt(result.sumP2),
                      result.deduction ? Comma(*result.deduction) : std::string()});
  }
  return table;
}

std::string ExceedancesTable(CRilvexDoc& doc) {
  std::string table;
  AppendRow(table, {"Nr.", "Station [km]", "Messwert [mm]", "p [mm]", "p² [mm²]"_cp1252,
                    "Geschw. [km/h]", "berücksichtigt"_cp1252, "Bemerkung"});
  ExceedanceList& list = doc.Exceedances();
  for (int i = 0; i < list.Count(); ++i) {
    const UEBERSCHREITUNG e = list.At(i);
    const std::string remark = FieldAt(list.Remark(e.station), '\xBF', 0);
    // A negative speed leaves its cell empty, and line break markers in the remark become " / ".
    AppendRow(table,
              {FormatInt(e.number), Scaled(e.station, 4), Scaled(e.value, 1), FormatInt(e.p),
               FormatInt(e.p2), e.speed < 0.0 ? std::string() : Comma(FormatDecimal(e.speed, 1)),
               e.considered ? "ja" : "nein", ReplaceAll(remark, kLineBreakMarker, " / ")});
  }
  return table;
}

TablesWriteResult WriteEvaluationTables(CRilvexDoc& doc, const std::filesystem::path& folder) {
  doc.RebuildReport();
  TablesWriteResult result;
  const std::pair<std::string_view, std::string> tables[] = {
      {kSectionsTableName, SectionsTable(doc)}, {kExceedancesTableName, ExceedancesTable(doc)}};
  for (const auto& [name, bytes] : tables) {
    const std::filesystem::path path = folder / std::filesystem::path(std::string(name));
    result.error = WriteFileAtomically(path, bytes, CRilvexDoc::OwnFiles(doc.FilePath()));
    // The first failure ends the loop: when the second table fails, the first is already in the
    // folder and stays there.
    if (result.error.number != 0) {
      result.failed = path;
      return result;
    }
  }
  return result;
}

}  // namespace rilvex
