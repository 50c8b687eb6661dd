/*
 * Splits a header text at 0xBF and hands out one label and value per call. Whether items carry
 * their own labels is decided once, from the start of the whole text, and then holds for each
 * item.
 */
#include "measurement/HeaderItemReader.h"

#include "text/Cp1252.h"
#include "text/Fields.h"
#include "text/StringUtil.h"

namespace rilvex {

namespace {

using namespace literals;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// More than three letters from the start, directly followed by ":".
bool BeginsWithLabel(std::string_view text) {
  std::size_t letters = 0;
  while (letters < text.size() && IsAsciiLetter(text[letters])) ++letters;
  // "Datum:" passes with five letters; "12:30" does not, nor does "Prüfer:", as the umlaut ends
  // the run after two.
  return letters >= 4 && letters < text.size() && text[letters] == ':';
}

std::string DefaultLabel(int index) {
  static const std::string kLabels[] = {
      "Messzeitpunkt", "Dienststelle", "Abteilung", "Prüfer"_cp1252,
      "Str.-Typ",      "Str.-Nr.",     "",          ""};
  return index >= 0 && index < 8 ? kLabels[index] : std::string();
}

}  // namespace

HeaderItemReader::HeaderItemReader(std::string_view headerText)
    : text_(headerText), labelled_(BeginsWithLabel(headerText)) {}

HeaderItem HeaderItemReader::Next() {
  const std::string item = FieldAt(text_, '\xBF', index_);
  HeaderItem out;
  if (labelled_) {
    const std::size_t colon = item.find(':');
    // Only the first colon splits, and it stays with the label: "Zeit: 12:30" gives "Zeit:" and
    // "12:30". Without a colon the label is empty and the whole item is the value.
    const std::size_t split = colon == std::string::npos ? 0 : colon + 1;
    out.label = item.substr(0, split);
    out.value = std::string(TrimCSpace(std::string_view(item).substr(split)));
  } else {
    out.label = DefaultLabel(index_);
    out.value = std::string(TrimCSpace(item));
  }
  ++index_;
  return out;
}

}  // namespace rilvex
