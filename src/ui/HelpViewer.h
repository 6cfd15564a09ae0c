#pragma once

// The help viewer: a window of its own beside the program's windows, showing
// one topic of the help file with the list of topics beside it. It is not
// one of the program's windows in the sense of the activation rule: coming
// back from it does not make a window active again.

#include "HelpFile.h"

#include <QWidget>
#include <vector>

class QListWidget;
class QPushButton;
class QTextBrowser;
class QUrl;

namespace dalvoria::ui {

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    void setFile(const HelpFile& file, const QString& source);
    // Shows the topic; false (and the contents topic, with a note) when the
    // file has no such topic.
    bool showTopic(int number);
    int currentTopic() const { return current_; }
    QString currentText() const;

    QListWidget* lTopics;
    QTextBrowser* tTopic;
    QPushButton* bContents;
    QPushButton* bBack;

private:
    void go(int number, bool remember);
    void linkClicked(const QUrl& url);

    HelpFile file_;
    int current_ = 0;
    std::vector<int> history_;
};

} // namespace dalvoria::ui
