/*
 * Keeps named lists of recent entries in memory, each as one string with its entries joined by
 * 0xBF, and stores them in a text file with one "[name][value]" line per list. PrepareRecentFile
 * yields the path for Load, which remembers it for Save; Remember changes memory only, so a Save
 * has to follow. The recent remarks share the joining and splitting but live in the profile and
 * are written at once.
 */
#include "settings/RecentVerwaltung.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Files.h"
#include "text/Cp1252.h"
#include "text/Fields.h"
#include "text/Numbers.h"
#include "text/StringUtil.h"
#include "text/TextLines.h"

namespace rilvex {

namespace {

using namespace literals;

// Joining and splitting must use the same byte, and an entry must not contain it, or it would come
// back as two.
constexpr std::string_view kEntrySeparator = "\xBF";
constexpr std::size_t kMaxRemarks = 10;

void ReportFailure(Prompts& prompts, std::string_view number, const std::filesystem::path& path,
                   int error) {
  // The prompt text is Windows-1252, so the path is converted before it is joined to it.
  prompts.Show({"Fehler " + std::string(number) +
                    ":\nDie folgende Datei konnte nicht geöffnet werden:\n"_cp1252 +
                    Utf8ToCp1252(path.string()) + "\n\nGetLastError(): " + FormatInt(error),
                "Fehler " + std::string(number), PromptIcon::Error, PromptButtons::Ok,
                PromptAnswer::Ok});
}

// First `first` when it is not empty, then every other entry that differs from it and
// is not empty, up to `limit` entries, joined by 0xBF.
std::string JoinNewestFirst(std::string_view first, std::span<const std::string> previous,
                            std::size_t limit) {
  std::string value;
  std::size_t count = 0;
  auto add = [&](std::string_view entry) {
    // The count, which includes `first`, decides on separator and limit. With first "B", previous
    // A, B, C and limit 3 the result is B, A, C: the old B is skipped and takes no place.
    if (count > 0) value += kEntrySeparator;
    value += entry;
    ++count;
  };
  if (!first.empty()) add(first);
  for (const std::string& entry : previous) {
    if (count >= limit) break;
    if (!entry.empty() && entry != first) add(entry);
  }
  return value;
}

std::vector<std::string> SplitEntries(std::string_view value) {
  std::vector<std::string> entries;
  const std::string_view trimmed = TrimRightCSpace(value);
  const int count = FieldCount(trimmed, kEntrySeparator);
  for (int i = 0; i < count; ++i) entries.push_back(FieldAtSeparator(trimmed, kEntrySeparator, i));
  return entries;
}

}  // namespace

bool CRecentVerwaltung::Load(const std::filesystem::path& path, Prompts& prompts) {
  loaded_ = false;
  // The path is kept before anything can fail, so a later Save goes to this file even if loading
  // did not succeed.
  path_ = path;
  std::error_code ignored;
  if (!std::filesystem::exists(path, ignored)) {
    // Append mode creates the file but would not empty one that another process has created since
    // the check.
    std::FILE* created = OpenFile(path, "ab");
    if (!created) {
      ReportFailure(prompts, "3377", path, errno);
      return false;
    }
    std::fclose(created);
  }
  std::string bytes;
  if (!ReadWholeFile(path, bytes, nullptr, kMaxTableFileBytes).empty()) return false;
  for (const std::string& line : SplitTextLines(bytes)) {
    std::string name = GroupAt(line, "[", "]", 0);
    // This passes over the closing "EOF" line that Save writes, which has no bracketed name.
    if (name.empty()) continue;
    lists_[std::move(name)] = GroupAt(line, "[", "]", 1);
  }
  loaded_ = true;
  return true;
}

bool CRecentVerwaltung::Save(Prompts& prompts) const {
  std::string text;
  for (const auto& [name, value] : lists_) {
    (text += '[') += name;
    ((text += "][") += BracketsAsParentheses(value)) += "]\r\n";
  }
  text += "EOF";
  const WriteError error = WriteFileAtomically(path_, text);
  if (error.number == 0) return true;
  ReportFailure(prompts, "1211", path_, error.number);
  return false;
}

void CRecentVerwaltung::Remember(std::string_view name, std::string_view current,
                                 std::span<const std::string> previous) {
  // The whole list is replaced, so `previous` has to bring along every entry that should stay. A
  // blank `current` is trimmed to nothing and adds no entry.
  lists_[std::string(name)] = JoinNewestFirst(TrimRightCSpace(current), previous, kMaxEntries);
}

std::vector<std::string> CRecentVerwaltung::Fill(std::string_view name) const {
  const auto it = lists_.find(name);
  // An unknown list yields one empty entry, not an empty vector; callers that want real entries
  // have to filter it, as the list dialogs do.
  if (it == lists_.end()) return {std::string()};
  return SplitEntries(it->second);
}

std::string CRecentVerwaltung::Value(std::string_view name) const {
  const auto it = lists_.find(name);
  return it == lists_.end() ? std::string() : it->second;
}

std::vector<std::string> RecentRemarks(const Profile& profile) {
  const std::string value = profile.GetString("Sonstiges", "recentUeberschBemerk", "");
  // Unlike Fill, no stored remarks means no entries at all.
  if (value.empty()) return {};
  return SplitEntries(value);
}

void RememberRemark(Profile& profile, std::string_view remark) {
  const std::vector<std::string> previous = RecentRemarks(profile);
  // With ten remarks stored, a new one pushes out the last; repeating a stored one only moves it
  // to the front.
  std::string value = JoinNewestFirst(remark, previous, kMaxRemarks);
  while (!value.empty() && value.back() == '\xBF') value.pop_back();
  profile.SetString("Sonstiges", "recentUeberschBemerk", value);
}

std::filesystem::path PrepareRecentFile(const std::filesystem::path& applicationData) {
  const std::filesystem::path folder = applicationData / "Rilvex4";
  std::error_code ignored;
  // The folder has to exist before the copy below can be placed in it. Errors are ignored here, so
  // the returned path may name no file yet; Load then tries to create it.
  std::filesystem::create_directories(folder, ignored);
  const std::filesystem::path recent = folder / "recent.txt";
  // Entries are taken over only while there is no file in the new folder, so a list already in use
  // is not replaced.
  if (!std::filesystem::exists(recent, ignored))
    CopyFileIfAbsent(applicationData / "Rilvex3" / "recent.txt", recent);
  return recent;
}

std::filesystem::path RoamingApplicationData() {
#ifdef _WIN32
  // Wide: a user name with an umlaut is not always in the ANSI code page.
  if (const wchar_t* appData = _wgetenv(L"APPDATA"); appData && *appData) return appData;
  return {};
#else
  // A variable that is set but empty counts as not set. With HOME as /home/me and no XDG_DATA_HOME
  // the result is /home/me/.local/share; with neither it is an empty path.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return data;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share";
  return {};
#endif
}

}  // namespace rilvex
