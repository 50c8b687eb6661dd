// The frame PM01BS02 and IMEXPORT001 share: header lines with "key|value" pairs, a
// "***" line, record lines, a closing "***" line. Both keep an IMEXPORT001 form of the
// file in the export lines and rewrite each record's file line readably.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "measurement/MessFahrtDaten.h"

namespace rilvex {

struct FramedRead {
  int records = 0;
  int separators = 0;
  // "Zeitstempel", "Dienststelle", "Abteilung", "Pruefer", "Str.-Typ", "Str.-Nr.".
  std::array<std::string, 6> headerValues;
};

enum class ExportHeader { PipeAsMarker, PipeKept };

// Handles one line outside the records: a separator (true when it ends the reading)
// or a header line, which is stored back trimmed and copied to the export lines.
bool ReadFramedNonRecordLine(CMessFahrtDaten& drive, std::size_t i, ExportHeader exportHeader,
                             FramedRead& read);

// How a record's file line gets its new text: from the reader at once, or rendered from
// the line's bytes when it is read (FileLines::SetRender).
enum class RecordLines { Rewritten, Rendered };

// Walks the file lines: header lines are stored back trimmed and copied to the export
// lines, their pairs remembered; each line between the separators goes to
// `readRecord(line, rewritten)`, which adds a record, sets the line's new text (unless
// rendered) and returns true, or returns false to skip the line.
template <class ReadRecord>
FramedRead ReadFramedLines(CMessFahrtDaten& drive, ExportHeader exportHeader,
                           ReadRecord&& readRecord,
                           RecordLines recordLines = RecordLines::Rewritten) {
  FramedRead read;
  auto& lines = drive.MutableFileLines();
  std::string rewritten;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (read.separators == 1 && !lines[i].starts_with("***")) {
      if (readRecord(lines[i], rewritten)) {
        ++read.records;
        if (recordLines == RecordLines::Rendered) {
          lines.MarkRendered(i);
        } else {
          lines.Replace(i, rewritten);
        }
      }
    } else if (ReadFramedNonRecordLine(drive, i, exportHeader, read)) {
      break;
    }
  }
  return read;
}

// Value, station and width from the record line's mm, km and m; false, the record
// unreadable, when one of them is NaN, infinite or beyond any drive.
bool SetFramedNumbers(MESSUNG& record, double mm, double km, double m);

// Room for a record and an export line per file line.
void ReserveForRecords(CMessFahrtDaten& drive);

// The six header values, each closed by 0xBF; a missing key gives an empty item.
void AppendHeaderValues(CMessFahrtDaten& drive, const FramedRead& read);

// "%.2f %.4f %.2f %s" of a record (value in mm, station in km, width in m, comment),
// into `line`.
void RecordFileLine(const MESSUNG& record, std::string& line);

}  // namespace rilvex
