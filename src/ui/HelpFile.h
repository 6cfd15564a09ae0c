#pragma once

// The help file Tour.hlp: plain text, one section per numbered topic.
//
//   ; a comment line (only outside the text of a topic's paragraphs)
//   [12] Dalvoria help contents
//   A paragraph runs until a blank line.
//
//   ## A sub-heading
//   * a bullet point
//   See [[7]] for hotels, or [[2|the reservation window]].
//
// "[[n]]" links to topic n under its title; "[[n|words]]" under the words.
// Everything else is shown as typed (no HTML is taken from the file).

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace dalvoria::ui {

struct HelpTopic {
    int number = 0;
    QString title;
    QStringList lines; // the topic's text as written in the file
};

class HelpFile {
public:
    static HelpFile parse(const QString& text);
    // nullopt when the file cannot be read.
    static std::optional<HelpFile> load(const QString& path);

    const HelpTopic* topic(int number) const;
    std::vector<int> numbers() const;
    bool isEmpty() const { return topics_.empty(); }

    // The topic's text as HTML, with links "topic:n" for [[n]].
    QString html(int number) const;
    // Plain text of the topic (links replaced by their words), for searches and tests.
    QString plainText(int number) const;

    // Problems found while reading: a repeated topic number, a link to a
    // topic that does not exist, text before the first topic.
    const QStringList& problems() const { return problems_; }

private:
    std::map<int, HelpTopic> topics_;
    QStringList problems_;
};

} // namespace dalvoria::ui
