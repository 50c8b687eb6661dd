/*
 * Drives the settings dialog in its two roles, defaults for new drives and settings of the open
 * drive, and follows each value to where it must arrive: the profile, the application's defaults,
 * the edit state, the drawn curve and the ".zi4". Controls are found by object names that carry
 * their number. Handlers are registered before the command or click that opens a dialog or box,
 * and flags set inside them prove that the checks ran.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <fstream>
#include <functional>
#include <sstream>

#include "AllgEinstellungenDlg.h"
#include "DiagramView.h"
#include "DialogDriver.h"
#include "Dialogs.h"
#include "MainFrame.h"
#include "SampleGenerator.h"
#include "support/RecordingSurface.h"

namespace rilvex {
namespace {

using namespace driver;

// Reads the colour as painted rather than a stored value: the swatch is rendered into an image and
// its middle pixel taken, away from any border. The middle comes from the image size, which can
// exceed the widget's on a scaled display.
QColor SwatchColour(QWidget& dialog, int control) {
  QWidget* swatch = Child<QWidget>(dialog, QStringLiteral("swatch%1").arg(control));
  const QImage image = swatch->grab().toImage();
  return image.pixelColor(image.width() / 2, image.height() / 2);
}

class SettingsDialog : public driver::MainFrameTest {
 protected:
  // Replaces the base set-up with a smaller sample and a fixed frame size. The fixed seed gives
  // the same curve in each run.
  void SetUp() override {
    WriteSample({.layout = samplegen::Layout::DatumColumns, .points = 1500, .seed = 9});
    ShowFrame({1400, 900});
  }
  CRilvexView* Open() { return OpenFirstTime(); }
};

TEST_F(SettingsDialog, DefaultsForNewDrivesWithoutADocumentAreSavedInTheProfile) {
  QAction* command = frame_->Command(CommandId::NewDriveDefaults);
  ASSERT_NE(command, nullptr);
  ASSERT_TRUE(command->isEnabled());
  // Expectations in a handler that does not run cannot fail, so the flag is asserted after the
  // command.
  bool checked = false;
  WhenOpen<CAllgEinstellungenDlg>([&](CAllgEinstellungenDlg& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Vorgaben für neue Fahrten"));
    // This dialog edits the defaults themselves, so loading them is not offered; for an open drive
    // the button is enabled.
    EXPECT_FALSE(Button(d, QStringLiteral("Vorgabe Stand."))->isEnabled());
    // An empty profile shows the built-in defaults.
    EXPECT_EQ(Child<QComboBox>(d, QStringLiteral("combo1112"))->currentText(), "Standard");
    EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("edit1020"))->text(), "0");
    EXPECT_TRUE(Child<QCheckBox>(d, QStringLiteral("check1123"))->isChecked());
    EXPECT_EQ(Child<QComboBox>(d, QStringLiteral("combo1156"))->currentText(), "2");
    EXPECT_EQ(Child<QComboBox>(d, QStringLiteral("combo1158"))->currentText(), "EUR");
    EXPECT_EQ(Child<QComboBox>(d, QStringLiteral("combo1155"))->count(), 20);
    EXPECT_EQ(SwatchColour(d, 1017), QColor(192, 0, 192));

    Child<QComboBox>(d, QStringLiteral("combo1112"))->setCurrentText(QStringLiteral("2-fach"));
    // The enclosure numbers take any text.
    Child<QComboBox>(d, QStringLiteral("combo1155"))->setEditText(QStringLiteral("A-7"));
    Child<QComboBox>(d, QStringLiteral("combo1158"))->setCurrentText(QStringLiteral("CHF"));
    checked = true;
    Button(d, QStringLiteral("OK"))->click();
  });
  command->trigger();
  ASSERT_TRUE(checked);
  // Pen widths are stored as ten times the factor: "2-fach" is 20 and "3-fach" is 30. OK has to
  // update both the defaults in memory and the profile.
  EXPECT_EQ(app_.defaults.Dicke(3), 20);
  EXPECT_EQ(profile_.GetInt("Dicken", "Dicke3", 0), 20);
  EXPECT_EQ(profile_.GetString("Sonstiges", "NrAusWertung", ""), "A-7");
  EXPECT_EQ(profile_.GetInt("Sonstiges", "Waerung", 0), 1);

  // Cancel discards what was changed.
  WhenOpen<CAllgEinstellungenDlg>([](CAllgEinstellungenDlg& d) {
    // The reopened dialog starts from the saved value. After Abbrechen the profile must still hold
    // 20, not the 40 that "4-fach" would give.
    EXPECT_EQ(Child<QComboBox>(d, QStringLiteral("combo1112"))->currentText(), "2-fach");
    Child<QComboBox>(d, QStringLiteral("combo1112"))->setCurrentText(QStringLiteral("4-fach"));
    Button(d, QStringLiteral("Abbrechen"))->click();
  });
  command->trigger();
  EXPECT_EQ(profile_.GetInt("Dicken", "Dicke3", 0), 20);
}

TEST_F(SettingsDialog, ChangedColourAndWidthReachTheDrawnStripAndTheEditState) {
  CRilvexView* view = Open();
  ASSERT_NE(view, nullptr);
  // Pending paints run first, so that the picture taken next shows the finished strip and a later
  // difference comes from the settings.
  QApplication::processEvents();
  const QImage before = view->viewport()->grab().toImage();
  const QColor chosen(20, 160, 60);
  WhenOpen<CAllgEinstellungenDlg>([&](CAllgEinstellungenDlg& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Einstellungen für diese Fahrt"));
    EXPECT_TRUE(Button(d, QStringLiteral("Vorgabe Stand."))->isEnabled());
    QColor offered;
    // Stands in for the colour dialog, which would otherwise wait for a user. It receives the
    // current colour and returns the choice, or an empty optional for a cancel.
    d.SetColourChooser([&](const QColor& current, QWidget*) -> std::optional<QColor> {
      offered = current;
      return chosen;
    });
    Child<QPushButton>(d, QStringLiteral("button1019"))->click();  // the data curve
    EXPECT_EQ(offered, QColor(0, 30, 190));
    EXPECT_EQ(SwatchColour(d, 1019), chosen);
    // A cancelled chooser changes nothing.
    d.SetColourChooser([](const QColor&, QWidget*) { return std::optional<QColor>(); });
    Child<QPushButton>(d, QStringLiteral("button1017"))->click();
    EXPECT_EQ(SwatchColour(d, 1017), QColor(192, 0, 192));
    Child<QComboBox>(d, QStringLiteral("combo1112"))->setCurrentText(QStringLiteral("3-fach"));
    Button(d, QStringLiteral("OK"))->click();
  });
  frame_->Command(CommandId::DriveSettings)->trigger();

  const FahrtEinstellungen& settings = view->Doc().EditState().Settings();
  EXPECT_EQ(settings.Farbe(3), Colour::Rgb(20, 160, 60));
  EXPECT_EQ(settings.Dicke(3), 30);
  // Settings of one drive must not leak into the defaults, which here still equal a freshly
  // constructed set.
  EXPECT_EQ(app_.defaults, FahrtEinstellungen());  // the defaults stay

  // The curve is drawn with the new pen, and the window shows it at once.
  testing::RecordingSurface surface;
  // The page is prepared before it is drawn. The recording surface keeps the pen of each call, so
  // the curve can be picked out by its new colour and its width checked.
  PrepareDiagramPage(view->Doc(), view->State(), app_, 1);
  view->Renderer().DrawPage(surface, view->Doc(), 1, {0, -500});
  int curves = 0;
  for (const testing::RecordedCall& call : surface.CallsOf("Polyline"))
    if (call.state.pen.colour == Colour::Rgb(20, 160, 60)) {
      EXPECT_EQ(call.state.pen.width, 30);
      ++curves;
    }
  // Without this, the width check in the loop would pass even if no line had the new colour.
  EXPECT_GT(curves, 0);
  EXPECT_NE(view->viewport()->grab().toImage(), before);

  // Stored in the .zi4 at once.
  std::ifstream zi4((path_ + QStringLiteral(".zi4")).toStdString(), std::ios::binary);
  std::stringstream text;
  text << zi4.rdbuf();
  // The colour is written as the decimal number of its ref value, so the expected text is built
  // from the same conversion.
  EXPECT_NE(text.str().find("Farben_Farbe3=" + std::to_string(Colour::Rgb(20, 160, 60).ref)),
            std::string::npos);
  EXPECT_NE(text.str().find("Dicken_Dicke3=30"), std::string::npos);
}

TEST_F(SettingsDialog, LeftMarginMessageAndTheTwoQuestions) {
  CRilvexView* view = Open();
  ASSERT_NE(view, nullptr);
  // 150 differs from the built-in 0 and from the 12 typed below, so the margin shows which set of
  // values was loaded.
  app_.defaults.SetNumber(FahrtEinstellungen::kLinkerRand, 150);
  bool done = false;
  WhenOpen<CAllgEinstellungenDlg>([&](CAllgEinstellungenDlg& d) {
    auto* margin = Child<QLineEdit>(d, QStringLiteral("edit1020"));
    auto* width = Child<QComboBox>(d, QStringLiteral("combo1107"));
    // "Rilvex Standard" cancelled keeps the controls, OK reloads them.
    width->setCurrentText(QStringLiteral("4-fach"));
    margin->setText(QStringLiteral("12"));
    QString asked;
    // The answer is queued before the click that raises the question; the box's text is put into
    // asked for the check afterwards.
    AnswerBox(QStringLiteral("Abbrechen"), &asked);
    Button(d, QStringLiteral("Rilvex Standard"))->click();
    EXPECT_EQ(asked, QStringLiteral("Rilvex Standard Einstellungen laden ?"));
    EXPECT_EQ(width->currentText(), "4-fach");
    AnswerBox(QStringLiteral("OK"));
    Button(d, QStringLiteral("Rilvex Standard"))->click();
    EXPECT_EQ(width->currentText(), "Standard");
    EXPECT_EQ(margin->text(), "0");
    // "Vorgabe Stand." loads the defaults for new drives.
    AnswerBox(QStringLiteral("OK"), &asked);
    Button(d, QStringLiteral("Vorgabe Stand."))->click();
    EXPECT_EQ(asked, QStringLiteral("Vorgabe Einstellungen laden ?"));
    EXPECT_EQ(margin->text(), "150");

    // A margin that is no integer keeps the dialog open.
    margin->setText(QStringLiteral("1,5"));
    AnswerBox(QStringLiteral("OK"), &asked);
    Button(d, QStringLiteral("OK"))->click();
    EXPECT_EQ(asked, QStringLiteral("Geben Sie eine ganze Zahl ein."));
    EXPECT_TRUE(d.isVisible());
    margin->setText(QStringLiteral("-35"));
    // Set after the checks and before the last click, which closes the dialog.
    done = true;
    Button(d, QStringLiteral("OK"))->click();
  });
  frame_->Command(CommandId::DriveSettings)->trigger();
  ASSERT_TRUE(done);
  EXPECT_EQ(view->Doc().EditState().Settings().LinkerRand(), -35);
}

}  // namespace
}  // namespace rilvex
