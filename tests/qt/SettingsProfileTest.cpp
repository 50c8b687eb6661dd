/*
 * Checks that settings come back unchanged from an INI file, that removing a section takes its
 * subsections along, and that the profile tells which paths it may write to. Values go in through
 * one profile and are read by a second one on the same file. Each test works in a temporary
 * directory of its own.
 */
#include "qt/SettingsProfile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace rilvex {
namespace {

TEST(SettingsProfile, RoundTripAndSectionRemoval) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("Rilvex.ini"));
  {
    // The inner scope ends this profile, and QSettings writes pending changes when destroyed,
    // before the second one reads.
    SettingsProfile profile(std::make_unique<QSettings>(file, QSettings::IniFormat));
    profile.SetInt("Farben", "Farbe0", 0x00FF00FF);
    // The literal is split because a hex escape takes in every hex digit that follows, and the "e"
    // would become part of it.
    profile.SetString("Sonstiges", "LastFileOpen",
                      "C:\\Stra\xDF"
                      "e\\m.dat");
    profile.SetInt("Spaltenbreiten\\Liste", "Spalte0", 80);
    profile.SetInt("Spaltenbreiten", "Anzahl", 1);
  }
  SettingsProfile profile(std::make_unique<QSettings>(file, QSettings::IniFormat));
  EXPECT_EQ(profile.GetInt("Farben", "Farbe0", 0), 0x00FF00FF);
  EXPECT_EQ(profile.GetString("Sonstiges", "LastFileOpen", ""),
            "C:\\Stra\xDF"
            "e\\m.dat");
  EXPECT_EQ(profile.GetInt("Sonstiges", "LastFileOpen", -1), -1);  // not a number
  EXPECT_EQ(profile.GetString("Farben", "fehlt", "weg"), "weg");
  EXPECT_EQ(profile.GetInt("Spaltenbreiten\\Liste", "Spalte0", 0), 80);

  profile.RemoveSection("Spaltenbreiten");
  // The nested section goes with its parent, while "Farben" stays.
  EXPECT_EQ(profile.GetInt("Spaltenbreiten\\Liste", "Spalte0", -1), -1);
  EXPECT_EQ(profile.GetInt("Spaltenbreiten", "Anzahl", -1), -1);
  EXPECT_EQ(profile.GetInt("Farben", "Farbe0", 0), 0x00FF00FF);
}

#ifndef _WIN32
// Qt writes its file through any link and replaces any file there: the profile is
// written only as a plain file of the user's own, by no other user's link.
TEST(SettingsProfile, WrittenOnlyAsThePlainFileOfTheUser) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
  // The temporary stream closes at the end of the statement and leaves an empty file.
  std::ofstream(at("plain").toStdString()) << "";
  std::ofstream(at("other").toStdString()) << "";
  // Gives one file two names, so writing through either would change the other.
  std::filesystem::create_hard_link(at("other").toStdString(), at("twice").toStdString());
  QFile::link(at("plain"), at("own-link"));
  QDir().mkdir(at("folder"));
  const struct {
    const char* name;
    bool writes;
  } cases[] = {
      {"absent", true}, {"plain", true}, {"own-link", true}, {"twice", false}, {"folder", false}};
  for (const auto& c : cases) {
    SettingsProfile profile(std::make_unique<QSettings>(at(c.name), QSettings::IniFormat));
    EXPECT_EQ(profile.MayWrite(), c.writes) << c.name;
  }
  // Only root may give a link to another user.
  if (::geteuid() == 0) {
    QFile::link(at("plain"), at("their-link"));
    // Changes the owner of the link, not of its target, so the link's owner is what differs from
    // "own-link".
    ASSERT_EQ(::lchown(QFile::encodeName(at("their-link")).constData(), 65534, 65534), 0);
    SettingsProfile profile(std::make_unique<QSettings>(at("their-link"), QSettings::IniFormat));
    EXPECT_FALSE(profile.MayWrite());
  }
}
#endif

}  // namespace
}  // namespace rilvex
