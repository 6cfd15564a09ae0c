#pragma once

// Small pieces the reference windows are built from: window borders, a
// labelled box in a grid, named buttons, and the close-box rule of the edit
// windows.

#include "data/Cursor.h"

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

// The close-box rule of the edit windows. A pending change that passes the
// window's own checks (refusal empty) is stored, as the bound cursor does when
// its window closes. One that the window's checks refuse (refusal says why),
// or that the database refuses, is never stored: the user is asked whether to
// close and lose it (OK) or to stay and mend it (Cancel). A new record into
// which nothing was typed is simply dropped. Returns true when the window may
// close.
bool storeOrAskOnClose(data::Cursor& cursor, const QString& refusal, const QString& title);

// The question storeOrAskOnClose asks, for tests.
QString closeQuestion(const QString& reason);
inline const QString noNameReason = QStringLiteral("The record has no name and cannot be saved.");

// Runs a cursor operation that reports failures through onError (moves,
// updateRecord, close) and returns the failure, if any.
struct CursorOutcome {
    bool ok = true;
    std::optional<data::DbError> error;
};
CursorOutcome saveRecord(data::Cursor& cursor);  // updateRecord()
CursorOutcome closeRecord(data::Cursor& cursor); // close()

} // namespace dalvoria::reference
