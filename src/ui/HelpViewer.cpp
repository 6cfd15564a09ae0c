/*
 * Shows one help topic at a time beside a clickable list of topics, with a Back button. The list,
 * the links and the buttons all end in go(), which alone changes the page, the current topic, the
 * selected row and the state of Back together. A file must be set before a topic can be shown, and
 * setting one starts the history afresh.
 */
#include "HelpViewer.h"

#include "FormParts.h"
#include "Help.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace dalvoria::ui {

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("HelpViewer");
    setWindowTitle("Dalvoria Help");
    lTopics = ui::named(new QListWidget, "lTopics");
    tTopic = ui::named(new QTextBrowser, "tTopic");
    // Keeps the browser from loading "topic:7" as a document; the click arrives at linkClicked
    // through anchorClicked instead.
    tTopic->setOpenLinks(false);
    bContents = ui::named(new QPushButton("&Contents"), "bContents");
    bBack = ui::named(new QPushButton("&Back"), "bBack");
    bBack->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bContents);
    buttons->addWidget(bBack);
    buttons->addStretch();
    auto* split = new QSplitter;
    split->addWidget(lTopics);
    split->addWidget(tTopic);
    split->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(split);
    resize(760, 520);

    connect(bContents, &QPushButton::clicked, this, [this] { go(Help::contentsTopic, true); });
    connect(bBack, &QPushButton::clicked, this, [this] {
        if (history_.empty())
            return;
        const int n = history_.back();
        history_.pop_back();
        // Going back does not remember the page being left. After topics 12, 2 and 7 the history
        // is 12, 2; Back takes off 2, shows it, and leaves 12.
        go(n, false);
    });
    connect(lTopics, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { go(item->data(Qt::UserRole).toInt(), true); });
    // One mouse action may raise both signals; the second call finds the topic already current and
    // adds nothing to the history.
    connect(lTopics, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { go(item->data(Qt::UserRole).toInt(), true); });
    connect(tTopic, &QTextBrowser::anchorClicked, this, &HelpViewer::linkClicked);
}

void HelpViewer::setFile(const HelpFile& file, const QString& source) {
    file_ = file;
    setToolTip(source);
    lTopics->clear();
    for (int n : file_.numbers()) {
        auto* item = new QListWidgetItem(file_.topic(n)->title, lTopics);
        // Rows follow the order of the topics, not their numbers, so each item carries its own
        // number.
        item->setData(Qt::UserRole, n);
    }
    history_.clear();
    bBack->setEnabled(false);
    // Zero stands for no topic shown yet, so go() does not put a topic of the previous file into
    // the new history.
    current_ = 0;
}

bool HelpViewer::showTopic(int number) {
    if (!file_.topic(number)) {
        go(Help::contentsTopic, true);
        // Added after go(), which replaces the whole page. If the contents topic is missing too,
        // the page holds only this note.
        tTopic->append(QString("<p><i>Topic %1 is not in the help file.</i></p>").arg(number));
        return false;
    }
    go(number, true);
    return true;
}

QString HelpViewer::currentText() const {
    return tTopic->toPlainText();
}

void HelpViewer::go(int number, bool remember) {
    if (remember && current_ != 0 && current_ != number)
        history_.push_back(current_);
    bBack->setEnabled(!history_.empty());
    current_ = number;
    tTopic->setHtml(file_.html(number));
    for (int i = 0; i < lTopics->count(); ++i)
        if (lTopics->item(i)->data(Qt::UserRole).toInt() == number)
            lTopics->setCurrentRow(i);
}

void HelpViewer::linkClicked(const QUrl& url) {
    if (url.scheme() == "topic")
        go(url.path().toInt(), true);
}

} // namespace dalvoria::ui
