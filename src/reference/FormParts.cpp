/*
 * Creates and names the small widgets of a form and sets its window frame, with addBox building on
 * addLabelled.
 */
#include "FormParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace dalvoria::reference {

Qt::WindowFlags flagsFor(Border border) {
    if (border == Border::Sizable)
        return Qt::Window;
    // CustomizeWindowHint turns off the default title bar hints, so each wanted part is named
    // here; the minimise and maximise buttons are absent because their hints are not listed.
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
}

void applyBorder(QWidget* window, Border border) {
    // Without a layout this does nothing, so call it after the window's layout has been set.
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
        // With no label to name the field, its object name becomes the accessible name, so that
        // has to be set before this call, as addBox does.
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

} // namespace dalvoria::reference
