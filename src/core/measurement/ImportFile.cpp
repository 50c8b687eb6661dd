#include "measurement/ImportFile.h"

#include <string_view>

#include "measurement/FileSplitter.h"
#include "measurement/Readers.h"

namespace rilvex {

namespace {

struct TextReader {
  bool (*read)(CMessFahrtDaten&);
  int formatType;
};

// In the order they are tried; the printout reader comes last, when none accepts.
constexpr TextReader kTextReaders[] = {
    {ReadPM01BS01, kFormatPM01BS01},           {ReadStrasseList, kFormatStrasseList},
    {ReadGrenzwertList, kFormatGrenzwertList}, {ReadPositionList, kFormatPositionList},
    {ReadDatedList, kFormatDatedList4},        {ReadPlanographList, kFormatPlanographList},
    {ReadDatumColumns, kFormatDatumColumns},
};

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

// The reader has set the full range; the displayed list follows it.
void Accept(CMessFahrtDaten& drive, int formatType) {
  drive.SetFormatType(formatType);
  drive.SetLoaded(true);
  drive.RebuildDisplayed();
}

}  // namespace

void ImportFile(CMessFahrtDaten& drive, std::string bytes, Prompts& prompts) {
  bytes += "\r\n";  // the last line always ends
  auto& lines = drive.MutableFileLines();

  if (StartsWith(bytes, "PM01BS02")) {
    lines = SplitRecordMode(std::move(bytes));
    if (ReadPM01BS02(drive)) Accept(drive, kFormatPM01BS02);
    return;
  }
  if (StartsWith(bytes, "IMEXPORT001")) {
    lines = SplitExportMode(std::move(bytes));
    if (ReadIMEXPORT001(drive)) Accept(drive, kFormatPM01BS02);
    return;
  }

  lines = SplitTextMode(std::move(bytes));
  for (const TextReader& reader : kTextReaders) {
    if (reader.read(drive)) {
      Accept(drive, reader.formatType);
      return;
    }
  }
  drive.SetFormatType(kFormatPrintout);
  drive.SetLoaded(ReadPrintout(drive, prompts));
  if (drive.IsLoaded()) drive.RebuildDisplayed();
}

}  // namespace rilvex
