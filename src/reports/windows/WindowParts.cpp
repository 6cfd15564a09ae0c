#include "WindowParts.h"

#include "data/DateText.h"
#include "reports/engine/ReportJob.h"
#include "ui/Twips.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace dalvoria::reportwindows {

Qt::WindowFlags fixedDialogFlags() {
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
}

void fixSize(QWidget* window) {
    if (window->layout())
        window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    fitCaption(window);
}

void fitCaption(QWidget* window) {
    auto* box = qobject_cast<QBoxLayout*>(window->layout());
    if (!box || box->direction() != QBoxLayout::TopToBottom)
        return;
    // Title bars draw the caption in bold beside the window's icon and its
    // three buttons, for which 1,800 twips leave room.
    QFont bold = window->font();
    bold.setBold(true);
    box->addStrut(QFontMetrics(bold).horizontalAdvance(window->windowTitle()) +
                  ui::twipsToPixels(1800, window));
}

QLabel* makeLabel(const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text);
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

QLineEdit* makeBox(const QString& name) {
    auto* box = new QLineEdit;
    box->setObjectName(name);
    return box;
}

QPushButton* makeButton(const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setAccessibleName(caption.trimmed());
    return b;
}

void addRow(QGridLayout* grid, int row, const QString& label, QWidget* field) {
    grid->addWidget(makeLabel(label, field), row, 0);
    grid->addWidget(field, row, 1);
}

QString todayText() {
    return data::toShortDate(QDate::currentDate());
}

void setStandardPlacement(reports::ReportJob& job) {
    job.setWindowLeft(25);
    job.setWindowTop(150);
    job.setWindowWidth(600);
}

} // namespace dalvoria::reportwindows
