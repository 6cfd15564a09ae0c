#include "FormParts.h"

#include "ui/Messages.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace dalvoria::reference {

Qt::WindowFlags flagsFor(Border border) {
    if (border == Border::Sizable)
        return Qt::Window;
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
}

void applyBorder(QWidget* window, Border border) {
    if (border == Border::Fixed && window->layout())
        window->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QLabel* addLabelled(QGridLayout* grid, int row, const QString& label, QWidget* field) {
    QLabel* l = nullptr;
    if (!label.isEmpty()) {
        l = new QLabel(label);
        l->setBuddy(field);
        grid->addWidget(l, row, 0);
    } else {
        field->setAccessibleName(field->objectName());
    }
    grid->addWidget(field, row, 1);
    return l;
}

QLineEdit* addBox(QGridLayout* grid, int row, const QString& label, const QString& name) {
    auto* box = new QLineEdit;
    box->setObjectName(name);
    addLabelled(grid, row, label, box);
    return box;
}

QLineEdit* hiddenBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->hide();
    return box;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption.trimmed());
    return b;
}

namespace {

template <typename Op> CursorOutcome runCaught(data::Cursor& cursor, Op op) {
    CursorOutcome out;
    auto previous = cursor.onError;
    cursor.onError = [&out](const data::DbError& e) { out.error = e; };
    try {
        out.ok = bool((cursor.*op)());
    } catch (const data::DbError& e) {
        out.ok = false;
        out.error = e;
    }
    cursor.onError = previous;
    return out;
}

} // namespace

CursorOutcome saveRecord(data::Cursor& cursor) {
    return runCaught(cursor, &data::Cursor::updateRecord);
}
CursorOutcome closeRecord(data::Cursor& cursor) {
    return runCaught(cursor, &data::Cursor::close);
}

QString closeQuestion(const QString& reason) {
    return reason + "\n\nClose the window without saving your changes?";
}

bool storeOrAskOnClose(data::Cursor& cursor, const QString& refusal, const QString& title) {
    if (cursor.editMode() == data::EditMode::None)
        return true;
    if (!cursor.isDirty()) {
        cursor.cancelUpdate();
        return true;
    }
    QString reason = refusal;
    if (reason.isEmpty()) {
        const CursorOutcome saved = closeRecord(cursor);
        if (saved.ok)
            return true;
        if (!saved.error)
            return false; // the window's Validate kept the change pending
        reason = "The record cannot be saved: " + saved.error->description();
    }
    if (!ui::Messages::okCancel(closeQuestion(reason), title))
        return false;
    if (cursor.editMode() != data::EditMode::None)
        cursor.cancelUpdate();
    return true;
}

} // namespace dalvoria::reference
