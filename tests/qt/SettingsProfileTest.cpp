#include "qt/SettingsProfile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace rilvex {
namespace {

TEST(SettingsProfile, RoundTripAndSectionRemoval) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("Rilvex.ini"));
  {
    SettingsProfile profile(std::make_unique<QSettings>(file, QSettings::IniFormat));
    profile.SetInt("Farben", "Farbe0", 0x00FF00FF);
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
  EXPECT_EQ(profile.GetInt("Spaltenbreiten\\Liste", "Spalte0", -1), -1);
  EXPECT_EQ(profile.GetInt("Spaltenbreiten", "Anzahl", -1), -1);
  EXPECT_EQ(profile.GetInt("Farben", "Farbe0", 0), 0x00FF00FF);
}

}  // namespace
}  // namespace rilvex
