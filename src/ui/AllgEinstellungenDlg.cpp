/*
 * Shows the drive settings of an AllgEinstellungenLogic as controls and hands them back on OK.
 * ShowFields copies the logic's fields into the controls and ShownFields reads them out again; in
 * between, typed values live only in the controls. Colours take another path: ChooseColour writes
 * them straight to the logic, and each swatch asks the logic for its colour when it paints. The
 * three section fields exist only if the logic shows section defaults, and both copying methods
 * have to allow for that.
 */
#include "AllgEinstellungenDlg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "DialogParts.h"
#include "qt/QtText.h"

namespace rilvex {

namespace {

// The small filled rectangle beside a colour button.
class Swatch : public QWidget {
 public:
  // Takes a function rather than a colour, so a repaint is enough to show a changed setting.
  Swatch(std::function<QColor()> colour, QWidget* parent)
      : QWidget(parent), colour_(std::move(colour)) {
    setFixedSize(28, 16);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(colour_());
    // A one-pixel outline reaches one pixel past the rectangle's width and height; taking 1 off
    // each keeps the right and bottom edges inside the 28 by 16 widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  std::function<QColor()> colour_;
};

QColor ToQColor(Colour c) { return QColor(c.Red(), c.Green(), c.Blue()); }
// Alpha is dropped; the engine colour is built from red, green and blue alone.
Colour FromQColor(const QColor& c) { return Colour::Rgb(c.red(), c.green(), c.blue()); }

struct ColourRow {
  int control;
  const char* label;
};
// The position in this table is the colour index given to the logic, 0 to 8, and also the index
// into widths_, so reordering rows would attach labels to other settings.
constexpr ColourRow kLineColours[9] = {
    {1023, "Diagrammraster"},    {1017, "Nulllinie"},         {1018, "Grenzwertlinie"},
    {1019, "Messkurve"},         {1024, "Vergleichskurve 1"}, {1025, "Vergleichskurve 2"},
    {1026, "Vergleichskurve 3"}, {1027, "Vergleichskurve 4"}, {1021, "Geschwindigkeit"}};
// Parallel to kLineColours: entry k names the width box on the same row. For k = 3 that is
// Messkurve with button1019 and combo1112.
constexpr int kWidthControls[9] = {1107, 1108, 1109, 1112, 1114, 1115, 1116, 1117, 1118};

}  // namespace

CAllgEinstellungenDlg::CAllgEinstellungenDlg(AllgEinstellungenLogic& logic, Prompts& prompts,
                                             QWidget* parent)
    : QDialog(parent),
      logic_(logic),
      prompts_(prompts),
      chooseColour_([](const QColor& current, QWidget* owner) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(current, owner, QStringLiteral("Farbe"));
        if (!chosen.isValid()) return std::nullopt;
        return chosen;
      }) {
  setWindowTitle(ToQString(logic_.Caption()));

  // Fills columns 0 to 2 of one grid row with label, swatch and button. The index picks the colour
  // in the logic, while control only goes into the object names.
  auto colourButton = [this](int index, int control, QGridLayout* grid, int row,
                             const QString& label) {
    grid->addWidget(new QLabel(label, this), row, 0);
    auto* swatch = new Swatch([this, index] { return ToQColor(logic_.ColourOf(index)); }, this);
    swatch->setObjectName(QStringLiteral("swatch%1").arg(control));
    swatches_[static_cast<std::size_t>(index)] = swatch;
    grid->addWidget(swatch, row, 1);
    auto* button = new QPushButton(QStringLiteral("ändern"), this);
    button->setObjectName(QStringLiteral("button%1").arg(control));
    // These buttons all read "ändern", so the description tells a screen reader which colour is
    // meant.
    button->setAccessibleDescription(label);
    connect(button, &QPushButton::clicked, this, [this, index] { ChooseColour(index); });
    grid->addWidget(button, row, 2);
  };

  auto* lines = new QGroupBox(QStringLiteral("Farben und Linienstärken"), this);
  auto* linesGrid = new QGridLayout(lines);
  for (int k = 0; k < 9; ++k) {
    colourButton(k, kLineColours[k].control, linesGrid, k,
                 QString::fromUtf8(kLineColours[k].label));
    auto* width = new QComboBox(this);
    width->setObjectName(QStringLiteral("combo%1").arg(kWidthControls[k]));
    width->setAccessibleName(
        QStringLiteral("Linienstärke %1").arg(QString::fromUtf8(kLineColours[k].label)));
    // Items are added in WidthSteps() order, since ShowFields and ShownFields exchange the width
    // as an index into it.
    for (const WidthStep& step : WidthSteps()) width->addItem(ToQString(step.label));
    widths_[static_cast<std::size_t>(k)] = width;
    linesGrid->addWidget(width, k, 3);
  }

  auto* texts = new QGroupBox(QStringLiteral("Textfarben"), this);
  auto* textsGrid = new QGridLayout(texts);
  // Text colours follow the nine line colours: g = 0 is colour 9 with control 1028, g = 5 is
  // colour 14 with control 1033. ShowFields updates every swatch in the array, so each colour
  // index needs its button made here or above.
  for (int g = 0; g < 6; ++g)
    colourButton(9 + g, 1028 + g, textsGrid, g, QStringLiteral("Textgruppe %1").arg(g + 1));
  // Row 6 is empty and takes the spare height, which keeps the six rows together at the top.
  textsGrid->setRowStretch(6, 1);
  textsGrid->setColumnStretch(0, 1);

  auto* print = new QGroupBox(QStringLiteral("Druck"), this);
  auto* printLayout = new QGridLayout(print);
  leftMargin_ = new QLineEdit(this);
  leftMargin_->setObjectName(QStringLiteral("edit1020"));
  AddLabelledRow(printLayout, 0, QStringLiteral("Korrektur linker Rand [1/100 mm]:"), leftMargin_);
  auto check = [this](int control, const QString& text) {
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QStringLiteral("check%1").arg(control));
    return box;
  };
  varK_ = check(1119, QStringLiteral("Variationskoeffizient VarK anzeigen"));
  nummerierung_ =
      check(1111, QStringLiteral("Überschreitungen auch im Überschreitungsausdruck nummerieren"));
  metadaten_ = check(1122, QStringLiteral("Metadaten auch auf Folgeseiten drucken"));
  displaySpeed_ =
      check(1123, QStringLiteral("Geschwindigkeit im Diagramm anzeigen, wenn vorhanden"));
  int row = 1;
  for (QCheckBox* box : {varK_, nummerierung_, metadaten_, displaySpeed_})
    printLayout->addWidget(box, row++, 0, 1, 2);

  auto* other = new QGroupBox(QStringLiteral("Sonstiges"), this);
  auto* otherLayout = new QGridLayout(other);
  checkNegativ_ = check(1157, QStringLiteral("negative Messwerte als 0 darstellen"));
  otherLayout->addWidget(checkNegativ_, 0, 0, 1, 2);
  auto enclosure = [this](int control) {
    auto* box = new QComboBox(this);
    box->setObjectName(QStringLiteral("combo%1").arg(control));
    box->setEditable(true);
    // Free text is allowed, but pressing Enter must not add it to the list of choices.
    box->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& text : EnclosureChoices()) box->addItem(ToQString(text));
    return box;
  };
  nrAuswertung_ = enclosure(1155);
  nrDiagramme_ = enclosure(1156);
  currency_ = new QComboBox(this);
  currency_->setObjectName(QStringLiteral("combo1158"));
  for (const std::string_view text : Currencies()) currency_->addItem(ToQString(text));
  const std::pair<QString, QWidget*> fields[] = {
      {QStringLiteral("Anlagennummer Auswertungsseiten:"), nrAuswertung_},
      {QStringLiteral("Anlagennummer Diagrammseiten:"), nrDiagramme_},
      {QStringLiteral("Währung:"), currency_}};
  row = 1;
  for (const auto& [text, field] : fields) {
    // Drops the colon at the end: "Währung:" is announced as "Währung".
    field->setAccessibleName(text.chopped(1));
    // In an editable box the inner line edit takes the input and needs the name as well; currency_
    // isn't editable, so it has no line edit.
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit())
      combo->lineEdit()->setAccessibleName(text.chopped(1));
    AddLabelledRow(otherLayout, row++, text, field);
  }

  // Stays null without section defaults, as do the three edit pointers; the layout code below
  // tests it.
  QGroupBox* sections = nullptr;
  if (logic_.SectionDefaultsShown()) {
    sections = new QGroupBox(QStringLiteral("Streckenabschnitte neuer Fahrten"), this);
    auto* sectionsLayout = new QGridLayout(sections);
    auto* note = new QLabel(QStringLiteral("Vorschlag für jeden Abschnitt; ein Grenzwert aus der "
                                           "Messfahrtdatei hat Vorrang."),
                            this);
    note->setWordWrap(true);
    sectionsLayout->addWidget(note, 0, 0, 1, 2);
    // Holds the addresses of the member pointers, so the loop can create each field and store it
    // in its member.
    const struct {
      QLineEdit** edit;
      const char* name;
      const char* caption;
    } rows[] = {{&defaultLimit_, "defaultLimit", "Grenzwert [mm]:"},
                {&defaultFactorK_, "defaultFactorK", "Faktor k:"},
                {&defaultUnitPrice_, "defaultUnitPrice", "Einheitspreis [WE/m²]:"}};
    row = 1;
    for (const auto& r : rows) {
      *r.edit = new QLineEdit(this);
      (*r.edit)->setObjectName(QString::fromLatin1(r.name));
      const QString caption = QString::fromUtf8(r.caption);
      (*r.edit)->setAccessibleName(caption.chopped(1));
      AddLabelledRow(sectionsLayout, row++, caption, *r.edit);
    }
  }

  auto* standard = new QPushButton(QStringLiteral("Rilvex Standard"), this);
  standard->setObjectName(QStringLiteral("button3"));
  // Push buttons in a dialog are auto-default; left so, Enter could press this one and replace the
  // entered values.
  standard->setAutoDefault(false);
  loadDefaults_ = new QPushButton(QStringLiteral("Vorgabe Stand."), this);
  loadDefaults_->setObjectName(QStringLiteral("button4"));
  loadDefaults_->setAutoDefault(false);
  loadDefaults_->setEnabled(logic_.LoadDefaultsEnabled());
  connect(standard, &QPushButton::clicked, this, [this] {
    // ShowFields then overwrites the controls, including edits not yet passed to the logic; on
    // false they stay as they are.
    if (logic_.AskLoadStandard(prompts_)) ShowFields();
  });
  connect(loadDefaults_, &QPushButton::clicked, this, [this] {
    if (logic_.AskLoadNewDriveDefaults(prompts_)) ShowFields();
  });
  auto* buttons = OkCancelButtons(this, true);

  auto* top = new QHBoxLayout;
  top->addWidget(lines);
  top->addWidget(texts);
  auto* middle = new QHBoxLayout;
  middle->addWidget(print);
  middle->addWidget(other);
  if (sections) middle->addWidget(sections);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(standard);
  bottom->addWidget(loadDefaults_);
  bottom->addStretch(1);
  bottom->addWidget(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(middle);
  layout->addLayout(bottom);
  // Has to come last, because it writes to the controls created above.
  ShowFields();
}

void CAllgEinstellungenDlg::ShowFields() {
  const SettingsFields f = logic_.Fields();
  for (std::size_t k = 0; k < widths_.size(); ++k) widths_[k]->setCurrentIndex(f.widthSteps[k]);
  leftMargin_->setText(ToQString(f.leftMargin));
  varK_->setChecked(f.varKAnzeigen);
  nummerierung_->setChecked(f.nummerierung);
  metadaten_->setChecked(f.metadatenAufFolgeseiten);
  displaySpeed_->setChecked(f.displaySpeed);
  checkNegativ_->setChecked(f.checkNegativ);
  nrAuswertung_->setEditText(ToQString(f.nrAuswertung));
  nrDiagramme_->setEditText(ToQString(f.nrDiagramme));
  currency_->setCurrentIndex(f.currency);
  // The three section fields are created together, so testing one pointer covers them all.
  if (defaultLimit_) {
    defaultLimit_->setText(ToQString(f.sections.limit));
    defaultFactorK_->setText(ToQString(f.sections.factorK));
    defaultUnitPrice_->setText(ToQString(f.sections.unitPrice));
  }
  for (QWidget* swatch : swatches_) swatch->update();
}

// Colours aren't included, since the logic already has them. Without the section fields,
// f.sections keeps its initial values.
SettingsFields CAllgEinstellungenDlg::ShownFields() const {
  SettingsFields f;
  for (std::size_t k = 0; k < widths_.size(); ++k) f.widthSteps[k] = widths_[k]->currentIndex();
  f.leftMargin = FromQString(leftMargin_->text());
  f.varKAnzeigen = varK_->isChecked();
  f.nummerierung = nummerierung_->isChecked();
  f.metadatenAufFolgeseiten = metadaten_->isChecked();
  f.displaySpeed = displaySpeed_->isChecked();
  f.checkNegativ = checkNegativ_->isChecked();
  f.nrAuswertung = FromQString(nrAuswertung_->currentText());
  f.nrDiagramme = FromQString(nrDiagramme_->currentText());
  f.currency = currency_->currentIndex();
  if (defaultLimit_) {
    f.sections.limit = FromQString(defaultLimit_->text());
    f.sections.factorK = FromQString(defaultFactorK_->text());
    f.sections.unitPrice = FromQString(defaultUnitPrice_->text());
  }
  return f;
}

void CAllgEinstellungenDlg::ChooseColour(int index) {
  const std::optional<QColor> chosen = chooseColour_(ToQColor(logic_.ColourOf(index)), this);
  if (!chosen) return;
  logic_.SetColour(index, FromQColor(*chosen));
  swatches_[static_cast<std::size_t>(index)]->update();
}

// The dialog closes only if the logic takes the fields. Otherwise it stays open with the entries
// untouched, and the left margin is selected for retyping.
void CAllgEinstellungenDlg::accept() {
  if (!logic_.Accept(ShownFields(), prompts_)) {
    leftMargin_->setFocus();
    leftMargin_->selectAll();
    return;
  }
  QDialog::accept();
}

}  // namespace rilvex
