#pragma once

// Small pieces the reference windows are built from: window borders, a
// labelled box in a grid, named buttons.

#include <QString>
#include <Qt>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace dalvoria::reference {

enum class Border {
    Fixed,   // fixed size, no minimise or maximise button
    Sizable, // sizable, with minimise and maximise buttons
};

Qt::WindowFlags flagsFor(Border border);
// A fixed window takes the size its layout asks for and keeps it.
void applyBorder(QWidget* window, Border border);

// A named line edit with its label (the label is its buddy) in row of grid.
// An empty label leaves the label cell empty (a second address line).
QLineEdit* addBox(QGridLayout* grid, int row, const QString& label, const QString& name);
// A named widget with its label in row of grid.
QLabel* addLabelled(QGridLayout* grid, int row, const QString& label, QWidget* field);
// A hidden, read-only box that carries the record's id (tID, tNumber, ...).
QLineEdit* hiddenBox(QWidget* parent, const QString& name);

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption);

} // namespace dalvoria::reference
