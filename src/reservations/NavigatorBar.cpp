/*
 * Lays out four move buttons around a caption and passes their clicks on as signals of the bar. It
 * knows no cursor and moves nothing itself; the owner connects the signals to the code that does.
 */
#include "NavigatorBar.h"

#include "ui/FormParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace dalvoria::reservations {

namespace {
QPushButton* navButton(const QString& name, const QString& shown, const QString& words,
                       QWidget* parent) {
    auto* b = ui::named(new QPushButton(shown, parent), name);
    // The button shows just a sign such as "|<", so the words serve both as tool tip and as the
    // name for screen readers.
    b->setToolTip(words);
    b->setAccessibleName(words);
    // Keeps Enter from pressing a move button when the bar sits in a dialog.
    b->setAutoDefault(false);
    b->setFixedWidth(32);
    return b;
}
} // namespace

NavigatorBar::NavigatorBar(const QString& text, QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    bFirst = navButton("bFirst", "|<", "First Record", this);
    bPrevious = navButton("bPrevious", "<", "Previous Record", this);
    bNext = navButton("bNext", ">", "Next Record", this);
    bLast = navButton("bLast", ">|", "Last Record", this);
    caption = new QLabel(text, this);
    caption->setAlignment(Qt::AlignCenter);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    row->addWidget(bFirst);
    row->addWidget(bPrevious);
    // The caption takes the spare width, which holds the button pairs at the two ends.
    row->addWidget(caption, 1);
    row->addWidget(bNext);
    row->addWidget(bLast);
    connect(bFirst, &QPushButton::clicked, this, &NavigatorBar::first);
    connect(bPrevious, &QPushButton::clicked, this, &NavigatorBar::previous);
    connect(bNext, &QPushButton::clicked, this, &NavigatorBar::next);
    connect(bLast, &QPushButton::clicked, this, &NavigatorBar::last);
}

} // namespace dalvoria::reservations
