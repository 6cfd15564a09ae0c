/*
 * Reads the plain-text help format into a map of topics and renders a topic as HTML or plain text.
 * Parsing takes two passes: the first sorts lines under their headers, the second trims each topic
 * and checks its links once all the topics are known. Rendering goes back to the stored lines and
 * resolves link titles through the same map. Faults in the text are collected as problems and do
 * not stop the reading.
 */
#include "HelpFile.h"

#include <QFile>
#include <QRegularExpression>

namespace dalvoria::ui {

namespace {

const QRegularExpression& headerPattern() {
    // "[12] Dalvoria help contents" gives 12 and the title without trailing blanks. A line that
    // starts with a "[[7]]" link does not match, since a digit must follow the first bracket.
    static const QRegularExpression re(R"(^\[(\d+)\]\s+(.+?)\s*$)");
    return re;
}

const QRegularExpression& linkPattern() {
    // "[[7]]" gives 7 and no words; "[[2|the reservation window]]" gives 2 and the words, which
    // cannot contain a closing bracket.
    static const QRegularExpression re(R"(\[\[(\d+)(?:\|([^\]]*))?\]\])");
    return re;
}

} // namespace

HelpFile HelpFile::parse(const QString& text) {
    HelpFile f;
    HelpTopic* current = nullptr;
    int lineNo = 0;
    for (const QString& raw : text.split('\n')) {
        ++lineNo;
        QString line = raw;
        if (line.endsWith('\r'))
            line.chop(1);
        // Dropped before the topic logic, so such a line does not end a paragraph even when it
        // stands in the middle of one.
        if (line.startsWith(';'))
            continue;
        const auto m = headerPattern().match(line);
        if (m.hasMatch()) {
            const int n = m.captured(1).toInt();
            if (f.topics_.count(n))
                f.problems_ << QString("line %1: topic %2 appears twice").arg(lineNo).arg(n);
            HelpTopic& t = f.topics_[n];
            // A repeated number starts the topic again, so the later section replaces the earlier
            // one.
            t = HelpTopic{n, m.captured(2), {}};
            // The pointer stays good while more topics are added, because inserting into a
            // std::map does not move its elements.
            current = &t;
            continue;
        }
        if (!current) {
            if (!line.trimmed().isEmpty())
                f.problems_ << QString("line %1: text before the first topic").arg(lineNo);
            continue;
        }
        current->lines << line;
    }
    // Blank lines at both ends go, while those inside stay as paragraph breaks. Links are checked
    // only now because a topic may link to one further down.
    for (auto& [n, t] : f.topics_) {
        while (!t.lines.isEmpty() && t.lines.last().trimmed().isEmpty())
            t.lines.removeLast();
        while (!t.lines.isEmpty() && t.lines.first().trimmed().isEmpty())
            t.lines.removeFirst();
        for (const QString& l : t.lines) {
            auto it = linkPattern().globalMatch(l);
            while (it.hasNext()) {
                const int target = it.next().captured(1).toInt();
                if (!f.topics_.count(target))
                    f.problems_ << QString("topic %1 links to missing topic %2").arg(n).arg(target);
            }
        }
    }
    return f;
}

std::optional<HelpFile> HelpFile::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A file that opens but holds no topic gives an empty HelpFile, not nullopt, so callers have
    // to test isEmpty as well.
    return parse(QString::fromUtf8(file.readAll()));
}

const HelpTopic* HelpFile::topic(int number) const {
    const auto it = topics_.find(number);
    return it == topics_.end() ? nullptr : &it->second;
}

std::vector<int> HelpFile::numbers() const {
    std::vector<int> out;
    // The map is ordered, so the numbers come out ascending whatever their order in the file.
    for (const auto& [n, t] : topics_)
        out.push_back(n);
    return out;
}

namespace {

// Escapes the text and turns [[n]] links into anchors.
QString inlineHtml(const QString& text, const HelpFile& file, bool html) {
    QString out;
    qsizetype pos = 0;
    auto it = linkPattern().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString before = text.mid(pos, m.capturedStart() - pos);
        // Text between links is escaped piece by piece; escaping the finished string would also
        // destroy the anchors.
        out += html ? before.toHtmlEscaped() : before;
        const int n = m.captured(1).toInt();
        QString words = m.captured(2);
        // Both "[[7]]" and "[[7|]]" end here and take the title of topic 7, or the words "topic 7"
        // if there is none.
        if (words.isEmpty()) {
            const HelpTopic* t = file.topic(n);
            words = t ? t->title : QString("topic %1").arg(n);
        }
        out +=
            html ? QString("<a href=\"topic:%1\">%2</a>").arg(n).arg(words.toHtmlEscaped()) : words;
        pos = m.capturedEnd();
    }
    const QString rest = text.mid(pos);
    out += html ? rest.toHtmlEscaped() : rest;
    return out;
}

} // namespace

QString HelpFile::html(int number) const {
    const HelpTopic* t = topic(number);
    if (!t)
        return {};
    QString out = QString("<h2>%1</h2>\n").arg(t->title.toHtmlEscaped());
    QStringList paragraph;
    bool inList = false;
    // Paragraph lines are gathered and joined before links are resolved, so a link's words may run
    // over a line end.
    auto flushParagraph = [&] {
        if (!paragraph.isEmpty())
            out += "<p>" + inlineHtml(paragraph.join(' '), *this, true) + "</p>\n";
        paragraph.clear();
    };
    auto closeList = [&] {
        if (inList)
            out += "</ul>\n";
        inList = false;
    };
    for (const QString& l : t->lines) {
        // Markers are looked for in the trimmed text, but the indent of a continued bullet can
        // only be seen in l.
        const QString s = l.trimmed();
        if (s.isEmpty()) {
            flushParagraph();
            closeList();
        } else if (s.startsWith("## ")) {
            flushParagraph();
            closeList();
            out += "<h3>" + inlineHtml(s.mid(3), *this, true) + "</h3>\n";
        } else if (s.startsWith("* ")) {
            flushParagraph();
            if (!inList)
                out += "<ul>\n";
            inList = true;
            out += "<li>" + inlineHtml(s.mid(2), *this, true) + "</li>\n";
        } else if (inList && l.startsWith("  ")) {
            // an indented line continues the bullet above it
            out.chop(6); // "</li>\n"
            // The item just closed is opened again by cutting off its six-character end tag and
            // newline, then closed after the added text.
            out += " " + inlineHtml(s, *this, true) + "</li>\n";
        } else {
            // Text without an indent ends the list and starts a paragraph.
            closeList();
            paragraph << s;
        }
    }
    // The last line is never blank after parsing, so whatever is still open has to be closed here.
    flushParagraph();
    closeList();
    return out;
}

QString HelpFile::plainText(int number) const {
    const HelpTopic* t = topic(number);
    if (!t)
        return {};
    QStringList out{t->title};
    for (const QString& l : t->lines)
        out << inlineHtml(l, *this, false);
    return out.join('\n');
}

} // namespace dalvoria::ui
