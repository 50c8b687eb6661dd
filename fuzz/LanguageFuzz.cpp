// lang.txt on arbitrary bytes, and a lookup of every built-in key.
#include <cstdint>

#include "FuzzSupport.h"
#include "settings/LanguageTable.h"

using namespace rilvex;

// Takes its keys from the built-in rows, not from the input, so each lookup meets whatever the
// fuzzed file left in the table.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& dir = fuzz::ScratchFolder();
  fuzz::WriteFile(dir / "lang.txt", fuzz::AsText(data, size));
  LanguageTable table;
  table.Load(dir / "lang.txt");
  const std::string_view rows = BuiltInLanguageRows();
  for (std::size_t at = 0; at < rows.size();) {
    std::size_t end = rows.find('\n', at);
    // A last row without a line feed ends at the end of the text; the step to end + 1 then leaves
    // the loop.
    if (end == std::string_view::npos) end = rows.size();
    const std::string_view row = rows.substr(at, end - at);
    if (row.size() > 2 && row.front() == '{') {
      const std::size_t close = row.find('}');
      if (close != std::string_view::npos)
        fuzz::Keep(table.Lookup(row.substr(1, close - 1), true).size());
    }
    at = end + 1;
  }
  return 0;
}
