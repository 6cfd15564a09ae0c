#pragma once

// The pieces every window's form is built from, in code: window borders,
// named controls, labels that are their field's buddy, a labelled field in a
// grid row, the row of buttons under a form, named menu entries.

#include <QString>
#include <Qt>
#include <initializer_list>

class QAbstractItemView;
class QAction;
class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace dalvoria::ui {

enum class Border {
    Fixed,   // fixed size, no minimise or maximise button
    Sizable, // sizable, with minimise and maximise buttons
};

Qt::WindowFlags flagsFor(Border border);
// A fixed window takes the size its layout asks for and keeps it.
void applyBorder(QWidget* window, Border border);
// Fixed, and wide enough for its caption (fitCaption).
void fixSize(QWidget* window);
// Widens a window whose layout is a vertical box so that the title bar
// shows its whole caption; call again after changing the caption.
void fitCaption(QWidget* window);

// The widget, with its objectName set (tests and the key handling find
// controls by it).
template <typename W> W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// A label for buddy (its mnemonic and screen readers reach the field).
QLabel* labelFor(const QString& text, QWidget* buddy = nullptr, QWidget* parent = nullptr);
QLineEdit* makeBox(const QString& name, QWidget* parent = nullptr);
// A named button whose accessible name is its caption.
QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent = nullptr);
// A hidden, read-only box that carries the record's id (tID, tNumber, ...).
QLineEdit* hiddenBox(QWidget* parent, const QString& name);

// A field with its label (the label is its buddy) in row of grid, label in
// column 0 and field in column 1. An empty label leaves the label cell
// empty and gives the field its name as accessible name (a second address
// line).
QLabel* addLabelled(QGridLayout* grid, int row, const QString& label, QWidget* field);
// A field with its label at (row, column) of grid, the field right of it
// over columnSpan columns.
QLabel* addLabelled(QGridLayout* grid, int row, int column, const QString& label, QWidget* field,
                    int columnSpan = 1);
// A field after its label in a row (or column) of boxes; stretch is the
// field's.
QLabel* addLabelled(QBoxLayout* row, const QString& label, QWidget* field, int stretch = 0);
// A named line edit with its label in row of grid.
QLineEdit* addBox(QGridLayout* grid, int row, const QString& label, const QString& name);

// A grid or list that is read and picked from a whole row at a time, one
// row at most, and never edited in place.
void pickRowsOnly(QAbstractItemView* view);

// The buttons in a row, pushed to the right.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons);

QAction* menuEntry(QMenu* menu, const QString& name, const QString& caption);

} // namespace dalvoria::ui
