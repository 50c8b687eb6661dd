// The labels printed on diagram and header pages, by key: German built in, replaced by
// the third column of an optional lang.txt. The user interface itself stays German.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace rilvex {

class LanguageTable {
 public:
  // The built-in German rows.
  LanguageTable();

  // Overrides rows from a file of "{key}{first text}{second text}" lines, taking the
  // second text. False, with the table unchanged, when the file cannot be read;
  // `failure` then takes the reason, unless the file does not exist.
  bool Load(const std::filesystem::path& path, std::string* failure = nullptr);

  // The row's text, "ERROR" for a key no row has; `withColon` appends " :" to a
  // non-empty text.
  std::string Lookup(std::string_view key, bool withColon = false) const;

 private:
  std::map<std::string, std::string, std::less<>> rows_;
};

// The built-in rows, "{key}{German}{English}" per line, LF between lines.
std::string_view BuiltInLanguageRows();

}  // namespace rilvex
