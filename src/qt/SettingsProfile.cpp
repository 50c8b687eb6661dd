/*
 * Keeps profile values in a QSettings store that the object owns. Getters and setters turn section
 * and key into one slash-separated path; text is Windows-1252 on the caller's side and QString in
 * the store. MayWrite is a separate check on the backing file that the setters don't make
 * themselves.
 */
#include "qt/SettingsProfile.h"

#include "qt/QtText.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace rilvex {

namespace {

// Section "A\B" is the group "A/B"; the key joins it with one more "/".
QString GroupOf(std::string_view section) {
  return ToQString(section).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString PathOf(std::string_view section, std::string_view key) {
  return GroupOf(section) + QLatin1Char('/') + ToQString(key);
}

}  // namespace

SettingsProfile::SettingsProfile()
    : settings_(
          std::make_unique<QSettings>(QStringLiteral("Quarvo GmbH"), QStringLiteral("Rilvex"))) {}

SettingsProfile::SettingsProfile(std::unique_ptr<QSettings> settings)
    : settings_(std::move(settings)) {}

SettingsProfile::~SettingsProfile() = default;

// A missing value and one that doesn't convert both give the fallback: stored text "12" reads as
// 12, "abc" as the fallback.
int SettingsProfile::GetInt(std::string_view section, std::string_view key, int fallback) const {
  const QVariant value = settings_->value(PathOf(section, key));
  bool ok = false;
  const int number = value.toInt(&ok);
  return value.isValid() && ok ? number : fallback;
}

// Only an absent key gives the fallback; a stored empty string comes back empty.
std::string SettingsProfile::GetString(std::string_view section, std::string_view key,
                                       std::string_view fallback) const {
  const QVariant value = settings_->value(PathOf(section, key));
  return value.isValid() ? FromQString(value.toString()) : std::string(fallback);
}

void SettingsProfile::SetInt(std::string_view section, std::string_view key, int value) {
  settings_->setValue(PathOf(section, key), value);
}

void SettingsProfile::SetString(std::string_view section, std::string_view key,
                                std::string_view value) {
  settings_->setValue(PathOf(section, key), ToQString(value));
}

// Takes nested groups along: removing "A" also removes "A/B/k".
void SettingsProfile::RemoveSection(std::string_view section) {
  settings_->remove(GroupOf(section));
}

bool SettingsProfile::MayWrite() const {
#ifdef Q_OS_UNIX
  const QByteArray name = PathFromQString(settings_->fileName()).string().c_str();
  struct stat named {};
  // lstat looks at the name itself, not at a link's target. An absent file may be written, while
  // other errors mean no.
  if (::lstat(name.constData(), &named) != 0) return errno == ENOENT;
  if (S_ISLNK(named.st_mode)) {
    if (named.st_uid != ::geteuid()) return false;
    // From here on named describes the link's target, so the last test judges the real file; a
    // dangling link fails here.
    if (::stat(name.constData(), &named) != 0) return false;
  }
  return S_ISREG(named.st_mode) && named.st_uid == ::geteuid() && named.st_nlink == 1;
#else
  return true;
#endif
}

}  // namespace rilvex
