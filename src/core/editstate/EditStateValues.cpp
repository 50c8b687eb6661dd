/*
 * Translates between the text stored under an edit-state key and its typed value, as pairs of
 * Parse and Format functions that keep no state between calls. The two halves of a pair share
 * field order, separators and escaping, so a change to one side has to be made on the other, or
 * files already written read differently. There is no error channel: what a reader cannot use
 * shows only as a default, an empty optional, a shorter list or a blank field. The key names of
 * the comparison drives and the notice about an overlong value are built here too.
 */
#include "editstate/EditStateValues.h"

#include "editstate/Bearbeitungsstand.h"
#include "text/Cp1252.h"
#include "text/Escapes.h"
#include "text/Fields.h"
#include "text/Numbers.h"
#include "text/Scan.h"
#include "text/StringUtil.h"

namespace rilvex {

namespace {

using namespace literals;

// The same byte as the '\xBF' characters passed to FieldAt below, "¿" in Windows-1252; both
// spellings must stay equal.
constexpr std::string_view kSeparator = "\xBF";

// Two stations within the bound differ by at most 2,000,000,000, which still fits a 32-bit int.
bool WithinBound(int station) {
  return station >= -kMaxEditStateStation && station <= kMaxEditStateStation;
}

}  // namespace

// Starting from -1 lets a half-readable value keep its good half: "500" gives 500;-1. One end
// beyond the bound discards both, so "500;2000000000" gives -1;-1.
StationRange ParseManuVonBis(std::string_view value) {
  std::array<int, 2> numbers = {-1, -1};
  ScanInts(value, "%d;%d", numbers);
  if (!WithinBound(numbers[0]) || !WithinBound(numbers[1])) return {};
  return {numbers[0], numbers[1]};
}

std::string FormatManuVonBis(StationRange range) {
  return FormatInt(range.from) + ";" + FormatInt(range.to);
}

// Unlike the shown range, a half-read value counts for nothing here. Only the station is checked
// against the bound; the flag is passed on as read.
std::optional<KilometrageValue> ParseKilometrage(std::string_view value) {
  std::array<int, 2> numbers{};
  if (ScanInts(value, "%d;%d", numbers) != 2 || !WithinBound(numbers[0])) return std::nullopt;
  return KilometrageValue{numbers[0], numbers[1]};
}

std::string FormatKilometrage(KilometrageValue value) {
  return FormatInt(value.station) + ";" + FormatInt(value.flag);
}

// An offset beyond the bound is dropped to 0, which shifts nothing, rather than clamped to the
// limit.
int ParseStationOffset(std::string_view value) {
  const int offset = ParseLeadingInt(value);
  return WithinBound(offset) ? offset : 0;
}

// Splitting comes before unescaping, so an underscore that only appears through unescaping cannot
// break an entry apart. "120_A<2>_" splits into "120", "A<2>" and an empty field; that last one
// ends the loop, leaving station 120, text "A", group 2.
std::vector<TextListEntry> ParseTextList(std::string_view value, TextListKind kind) {
  std::vector<TextListEntry> entries;
  std::vector<std::string_view> fields;
  SplitFields(value, '_', fields);
  const std::size_t step = kind == TextListKind::Stations ? 2 : 3;
  // The list ends at the first empty station field.
  for (std::size_t i = 0; i < fields.size() && !fields[i].empty(); i += step) {
    TextListEntry entry;
    entry.station = ParseLeadingInt(fields[i]);
    if (kind != TextListKind::Stations)
      entry.to = i + 1 < fields.size() ? ParseLeadingInt(fields[i + 1]) : 0;
    // The text is the last field of an entry: i + 1 for stations, i + 2 for the two range kinds.
    // An entry cut short at the end of the value is kept with an empty text.
    const std::size_t textField = i + step - 1;
    const std::string_view text =
        textField < fields.size() ? fields[textField] : std::string_view();
    if (kind == TextListKind::Excluded) {
      entry.text = UnescapeField(text);
    } else {
      // The group number is split off the still escaped text, so a "<" produced by unescaping is
      // not mistaken for its start.
      TextAndNumber split = SplitTextAndNumber(text);
      entry.text = UnescapeField(split.text);
      entry.group = split.number;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Excluded ranges are joined, giving "100_200_x_300_400_y" without a closing underscore, while
// entries of the other kinds each end in one, as in "120_A<2>_".
std::string FormatTextList(std::span<const TextListEntry> entries, TextListKind kind) {
  std::string out;
  for (const TextListEntry& e : entries) {
    if (kind == TextListKind::Excluded) {
      if (!out.empty()) out += '_';
      out += FormatInt(e.station) + "_" + FormatInt(e.to) + "_" + EscapeField(e.text);
      continue;
    }
    out += FormatInt(e.station) + "_";
    if (kind == TextListKind::Ranges) out += FormatInt(e.to) + "_";
    out += EscapeField(e.text) + "<" + FormatInt(e.group) + ">_";
  }
  return out;
}

std::vector<StoredExceedance> ParseExceedances(std::string_view value) {
  std::vector<StoredExceedance> out;
  std::vector<std::string_view> fields;
  // A stored group is never empty: the first empty one is past the last.
  for (const std::string_view group : AllGroups(value, "[", "]")) {
    if (group.empty()) break;
    SplitFields(group, ';', fields);
    // A group with too few fields yields empty ones instead of reading past the end; without field
    // 5 an exceedance therefore counts as considered.
    auto field = [&](std::size_t k) { return k < fields.size() ? fields[k] : std::string_view(); };
    StoredExceedance e;
    e.station = ParseLeadingInt(field(0));
    e.value = ParseLeadingInt(field(1));
    e.p = ParseLeadingInt(field(2));
    e.considered = field(5) != "0";
    e.speed = ParseDecimal(field(7));
    out.push_back(e);
  }
  return out;
}

// Station 1200, value 45, p 3, number 1, page 2, considered, speed 80 becomes
// "[1200;45;3;1;2;1;;80.0;;]". The empty field after the flag puts the speed at index 7, where
// ParseExceedances looks for it.
std::string FormatExceedances(std::span<const StoredExceedance> exceedances) {
  std::string out;
  for (const StoredExceedance& e : exceedances) {
    out += '[';
    for (const int n : {e.station, e.value, e.p, e.number, e.page}) (out += FormatInt(n)) += ';';
    ((out += e.considered ? "1;;" : "0;;") += FormatDecimal(e.speed, 1)) += ";;]";
  }
  return out;
}

std::vector<RemarkGroup> ParseRemarkGroups(std::string_view value) {
  std::vector<RemarkGroup> out;
  for (const std::string_view group : AllGroups(value, "[", "]")) {
    if (group.empty()) break;
    // The separator is added even when the flag is missing, so the value has the same two-part
    // form either way: "[k¿r]" gives key "k" and value "r¿".
    out.emplace_back(
        FieldAt(group, '\xBF', 0),
        FieldAt(group, '\xBF', 1) + std::string(kSeparator) + FieldAt(group, '\xBF', 2));
  }
  return out;
}

// The value already carries the separator between remark and flag, so only the one after the key
// is added. A bracket left in a text would be read as a group boundary.
std::string FormatRemarkGroups(std::span<const RemarkGroup> groups) {
  std::string out;
  for (const auto& [key, value] : groups) {
    ((out += '[') += BracketsAsParentheses(key)) += kSeparator;
    (out += BracketsAsParentheses(value)) += ']';
  }
  return out;
}

std::vector<std::string> ParseHeaderItems(std::string_view value) {
  std::vector<std::string> items;
  const int count = std::min(FieldCount(value, kSeparator), 8);
  for (int i = 0; i < count; ++i) items.push_back(FieldAtSeparator(value, kSeparator, i));
  return items;
}

// Empty items in the middle keep their separator because position gives an item its meaning: "A",
// "", "B" becomes "A¿¿B", but "A", "", "" just "A". Items after the eighth are not written.
std::string FormatHeaderItems(std::span<const std::string> items) {
  std::string out;
  for (std::size_t i = 0; i < items.size() && i < 8; ++i) {
    if (i > 0) out += kSeparator;
    out += items[i];
  }
  while (!out.empty() && out.back() == '\xBF') out.pop_back();
  return out;
}

std::array<std::string, kHeaderFooterFields> ParseHeaderFooterFields(std::string_view value) {
  std::array<std::string, kHeaderFooterFields> fields;
  // Index 1 is the second bracket group; the first holds only the "1" of the "[1]" prefix.
  const std::string inner = GroupAt(value, "[", "]", 1);
  for (std::size_t i = 0; i < fields.size(); ++i)
    fields[i] = FieldAt(inner, '\xBF', static_cast<int>(i));
  return fields;
}

// The number of separators is fixed: a shorter span is padded with empty fields, a longer one cut
// at kHeaderFooterFields.
std::string FormatHeaderFooterFields(std::span<const std::string> fields) {
  std::string out = "[1][";
  for (std::size_t i = 0; i < kHeaderFooterFields; ++i) {
    if (i < fields.size()) out += fields[i];
    out += kSeparator;
  }
  return out + "]";
}

std::array<std::string, 3> ParseSpeedStatistics(std::string_view value) {
  return {FieldAt(value, '|', 0), FieldAt(value, '|', 1), FieldAt(value, '|', 2)};
}

std::string FormatSpeedStatistics(const std::array<std::string, 3>& texts) {
  return texts[0] + "|" + texts[1] + "|" + texts[2];
}

// Any currency other than 1 gets the EUR row.
std::string DefaultEvaluationRow(int currency) {
  return currency == 1 ? "0.0;1.0;0.60;;;CHF;;;;;;;;;;;;" : std::string(kDefaultEvaluationRow);
}

std::string EvaluationRowCurrency(std::string_view row) { return FieldAt(row, ';', 5); }

// The limit is printed from the constant that defines it, 65536, so the message follows a change
// of it.
std::string DeclinedValueText(const DeclinedValue& value, std::string_view zi4Path) {
  return "Der Eintrag " + value.key + " im Bearbeitungsstand\n" + std::string(zi4Path) +
         "\nist mit " + FormatInt(static_cast<long long>(value.size)) +
         " Zeichen zu lang (höchstens "_cp1252 +
         FormatInt(static_cast<long long>(kMaxHeaderValueSize)) +
         ") und wird nicht übernommen."_cp1252;
}

// These names are the keys stored in the file; renaming one would leave entries already saved
// under the old name unread. Drive 2 has "VGL_PATH_2".
std::string ComparisonPathKey(int n) { return "VGL_PATH_" + FormatInt(n); }
std::string ComparisonOffsetKey(int n) { return "VGL_OFF_" + FormatInt(n); }
std::string ComparisonMirrorKey(int n) { return "VGL_MIRROR_" + FormatInt(n); }

}  // namespace rilvex
