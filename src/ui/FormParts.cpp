/*
 * Builds and names the standard controls of a form and sets how its window is framed and sized.
 * The larger helpers rest on the smaller ones, so naming and label buddies are handled in one
 * place. Controls made without a parent get one when their layout is installed on a widget.
 */
#include "FormParts.h"

#include "Twips.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace dalvoria::ui {

Qt::WindowFlags flagsFor(Border border) {
    if (border == Border::Sizable)
        return Qt::Window;
    // CustomizeWindowHint drops the default title bar buttons, so only the hints named here apply;
    // minimise and maximise stay off because they are not listed.
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
}

// Does nothing while the window has no layout, so set the layout first. Afterwards the window
// follows the layout's size hint and the user cannot resize it.
void applyBorder(QWidget* window, Border border) {
    if (border == Border::Fixed && window->layout())
        window->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void fixSize(QWidget* window) {
    applyBorder(window, Border::Fixed);
    fitCaption(window);
}

void fitCaption(QWidget* window) {
    // A strut works across the box's direction: it sets a minimum width in a vertical box but a
    // minimum height in a horizontal one, hence the test.
    auto* box = qobject_cast<QBoxLayout*>(window->layout());
    if (!box || box->direction() != QBoxLayout::TopToBottom)
        return;
    // Title bars draw the caption in bold beside the window's icon and its
    // three buttons, for which 1,800 twips leave room.
    QFont bold = window->font();
    bold.setBold(true);
    // Struts add up in the layout and the widest one counts: a longer caption widens the window on
    // the next call, a shorter one does not narrow it.
    box->addStrut(QFontMetrics(bold).horizontalAdvance(window->windowTitle()) +
                  twipsWidth(1800, window));
}

QLabel* labelFor(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

QLineEdit* makeBox(const QString& name, QWidget* parent) {
    return named(new QLineEdit(parent), name);
}

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = named(new QPushButton(caption, parent), name);
    b->setAccessibleName(caption.trimmed());
    return b;
}

// Without focus policy and hidden, the box is passed over by Tab and by the windows' Enter order.
QLineEdit* hiddenBox(QWidget* parent, const QString& name) {
    auto* box = makeBox(name, parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->hide();
    return box;
}

// Returns null when label is empty, so a caller that uses the result must allow for that.
QLabel* addLabelled(QGridLayout* grid, int row, const QString& label, QWidget* field) {
    QLabel* l = nullptr;
    if (!label.isEmpty()) {
        l = labelFor(label, field);
        grid->addWidget(l, row, 0);
    } else {
        field->setAccessibleName(field->objectName());
    }
    grid->addWidget(field, row, 1);
    return l;
}

// The field starts one column after the label: column 2 with columnSpan 3 puts the label in 2 and
// the field in 3 to 5.
QLabel* addLabelled(QGridLayout* grid, int row, int column, const QString& label, QWidget* field,
                    int columnSpan) {
    QLabel* l = labelFor(label, field);
    grid->addWidget(l, row, column);
    grid->addWidget(field, row, column + 1, 1, columnSpan);
    return l;
}

QLabel* addLabelled(QBoxLayout* row, const QString& label, QWidget* field, int stretch) {
    QLabel* l = labelFor(label, field);
    row->addWidget(l);
    row->addWidget(field, stretch);
    return l;
}

QLineEdit* addBox(QGridLayout* grid, int row, const QString& label, const QString& name) {
    auto* box = makeBox(name);
    addLabelled(grid, row, label, box);
    return box;
}

void pickRowsOnly(QAbstractItemView* view) {
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// The row has no parent yet; the caller must add it to a layout, which then owns it.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* b : buttons)
        row->addWidget(b);
    return row;
}

QAction* menuEntry(QMenu* menu, const QString& name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

} // namespace dalvoria::ui
