// Reads the header items of a drive's header text one by one: labelled items
// ("Datum: 01.02.2024") give their own label, plain items the label of their position.
#pragma once

#include <string>
#include <string_view>

namespace rilvex {

struct HeaderItem {
  std::string label;
  std::string value;
};

class HeaderItemReader {
 public:
  explicit HeaderItemReader(std::string_view headerText);

  // The next item; past the last one, empty label and value (or the label of the
  // position in plain texts).
  HeaderItem Next();

  bool IsLabelled() const { return labelled_; }

 private:
  std::string text_;
  bool labelled_ = false;
  int index_ = 0;
};

}  // namespace rilvex
