/*
 * Fills blank header, footer and heading texts of one edit state from another's. The source file
 * is loaded into a temporary CBearbeitungsstand and only copies of its texts leave it. The fill
 * functions work on plain strings, so callers can apply them to their own fields, while TakeTexts
 * applies both to a whole state. Text already present is kept, so when several sources are used in
 * turn, the first to supply a text wins.
 */
#include "editstate/OtherMeasurementTexts.h"

#include <algorithm>
#include <system_error>

#include "settings/FahrtEinstellungen.h"
#include "text/StringUtil.h"

namespace rilvex {

namespace {

// Equal strings report no change, so blank filled with blank does not count as an edit. Spaces
// against an empty string do: the field becomes empty and the result is true.
bool FillEmpty(std::string& mine, const std::string& theirs) {
  if (!TrimRightCSpace(mine).empty() || mine == theirs) return false;
  mine = theirs;
  return true;
}

}  // namespace

std::optional<OtherMeasurementTexts> ReadOtherMeasurementTexts(const std::filesystem::path& zi4,
                                                               std::string* failure) {
  CBearbeitungsstand other;
  if (!other.LoadFile(zi4, FahrtEinstellungen())) {
    if (failure) {
      // LoadFile returns false for a missing file as well as an unreadable one, so the system's
      // reason is preferred and the existence check separates the rest. The error_code overload
      // keeps that check from throwing.
      std::error_code ignored;
      *failure = !other.ReadFailure().empty()            ? other.ReadFailure()
                 : std::filesystem::exists(zi4, ignored) ? std::string("cannot be read")
                                                         : std::string("no such file");
    }
    return std::nullopt;
  }
  // A file without a single key line, or with binary bytes (a measurement file chosen by
  // mistake), is no edit state: an edit state is text.
  const bool binary = std::any_of(other.Map().begin(), other.Map().end(), [](const auto& entry) {
    // A NUL byte in any key or value is what marks the file as binary.
    return entry.first.find('\0') != std::string::npos ||
           entry.second.find('\0') != std::string::npos;
  });
  if (other.Map().empty() || binary) {
    if (failure) *failure = "holds no edit state";
    return std::nullopt;
  }
  OtherMeasurementTexts texts;
  texts.headerFooter = other.HeaderFooterFields();
  // Headings are numbered from 1, the array from 0.
  for (int line = 1; line <= 3; ++line)
    texts.headings[static_cast<std::size_t>(line - 1)] = other.Heading(line);
  return texts;
}

// Appending an empty component leaves the stored folder with a trailing separator. No failure text
// is requested, so the caller learns only that nothing was read.
std::optional<OtherMeasurementTexts> ImportOtherMeasurementTexts(const std::filesystem::path& zi4,
                                                                 Profile& profile) {
  // The folder is kept even when the file is not read: the next choice is most likely
  // its neighbour there.
  profile_values::SetLetzterImportPfad(profile, (zi4.parent_path() / "").string());
  return ReadOtherMeasurementTexts(zi4);
}

// The |= matters: a short-circuiting || would stop filling after the first field taken. Surplus
// entries of a longer span stay as they are.
bool FillEmptyHeaderFooterFields(std::span<std::string> fields,
                                 const OtherMeasurementTexts& other) {
  bool changed = false;
  for (std::size_t i = 0; i < fields.size() && i < kHeaderFooterFields; ++i)
    if (i != kPresent2) changed |= FillEmpty(fields[i], other.headerFooter[i]);
  return changed;
}

bool FillEmptyHeadings(std::span<std::string> lines, const OtherMeasurementTexts& other) {
  bool changed = false;
  for (std::size_t i = 0; i < lines.size() && i < other.headings.size(); ++i)
    changed |= FillEmpty(lines[i], other.headings[i]);
  return changed;
}

// Works on copies and calls a setter only if its group took something. The headings are tried
// whether or not a field was taken, hence the two separate results.
bool TakeTexts(CBearbeitungsstand& state, const OtherMeasurementTexts& other) {
  auto fields = state.HeaderFooterFields();
  const bool fieldsTaken = FillEmptyHeaderFooterFields(fields, other);
  if (fieldsTaken) state.SetHeaderFooterFields(fields);
  std::array<std::string, 3> lines;
  for (int line = 1; line <= 3; ++line)
    lines[static_cast<std::size_t>(line - 1)] = state.Heading(line);
  const bool headingsTaken = FillEmptyHeadings(lines, other);
  if (headingsTaken)
    for (int line = 1; line <= 3; ++line)
      state.SetHeading(line, lines[static_cast<std::size_t>(line - 1)]);
  return fieldsTaken || headingsTaken;
}

}  // namespace rilvex
