// Pieces many dialogs are built from.
#pragma once

#include <QString>
#include <Qt>

class QDialog;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QWidget;

namespace rilvex {

// "OK" and "Abbrechen", accepting and rejecting `dialog`; `okDefault` makes OK the
// button Enter presses.
QDialogButtonBox* OkCancelButtons(QDialog* dialog, bool okDefault = false);

// A caption in column 0 of `row` with `field` as its buddy in column 1.
QLabel* AddLabelledRow(QGridLayout* grid, int row, const QString& caption, QWidget* field,
                       Qt::Alignment captionAlignment = {});

}  // namespace rilvex
