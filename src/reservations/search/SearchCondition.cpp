#include "SearchCondition.h"

#include "data/CaseFolding.h"
#include "data/Database.h"
#include "data/Schema.h"

namespace dalvoria::reservations::search {

namespace {

// How many of the latest reservation numbers are looked at in the table
// before the search turns to the index: most searches are for recent guests.
constexpr qint64 recentSpan = 50000;

// The last reservation whose text field contains the text. The latest
// reservations are read first, newest backwards, which finds a recent guest
// at once; only when none of them matches is the field's own index read,
// which is a fraction of the table's size, so that a search through every
// reservation stays quick too.
SearchCondition containing(const QString& indexName, const QString& text,
                           std::optional<qint64> before) {
    const data::TableDef& res = *data::Schema::instance().table("Res");
    const data::IndexDef& index = *res.index(indexName);
    const QString pattern = containsPattern(text);
    const QString like = index.field + " LIKE ? ESCAPE '\\'";
    QString recent;
    QString older = QString("SELECT max(rID) FROM Res INDEXED BY %1 WHERE %2")
                        .arg(data::Schema::physicalIndexName(res, index), like);
    QVariantList params;
    if (before) {
        recent = "SELECT rID FROM Res WHERE rID >= ? AND rID < ? AND " + like +
                 " ORDER BY rID DESC LIMIT 1";
        params << *before - recentSpan << *before << pattern;
        older += " AND rID < ?";
        params << pattern << *before;
    } else {
        recent = QString("SELECT rID FROM Res WHERE rID >= (SELECT max(rID) FROM Res) - %1 AND %2 "
                         "ORDER BY rID DESC LIMIT 1")
                     .arg(recentSpan)
                     .arg(like);
        params << pattern << pattern;
    }
    // coalesce() reads the index only when the recent numbers hold no match.
    return {"rID = coalesce((" + recent + "), (" + older + "))", params};
}

// How many of the latest numbers are read before the trigram index: a
// guest booked a moment ago is found at once, and a text that is nowhere
// costs little more than the index alone.
constexpr qint64 recentSpanBeforeTrigrams = 2000;

// The same on a file through the trigram index (ResSearch), for a text of
// three letters or more: the index gives the reservations whose folded field
// holds the folded text, newest first; LIKE has the last word, so that the
// match is LIKE's to the letter.
SearchCondition containingIndexed(const QString& field, const QString& text,
                                  std::optional<qint64> before) {
    const QString phrase = "\"" + data::foldedText(text).replace('"', "\"\"") + "\"";
    const QString pattern = containsPattern(text);
    const QString like = " LIKE ? ESCAPE '\\'";
    QString recent = "SELECT rID FROM Res WHERE ";
    QString indexed = "SELECT s.rowid FROM ResSearch s JOIN Res f ON f.rID = s.rowid WHERE "
                      "s.ResSearch MATCH ? AND f." +
                      field + like;
    QVariantList params;
    if (before) {
        recent += "rID >= ? AND rID < ? AND " + field + like;
        params << *before - recentSpanBeforeTrigrams << *before << pattern;
        indexed += " AND s.rowid < ?";
        params << field + " : " + phrase << pattern << *before;
    } else {
        recent +=
            QString("rID >= (SELECT max(rID) FROM Res) - %1 AND ").arg(recentSpanBeforeTrigrams) +
            field + like;
        params << pattern << field + " : " + phrase << pattern;
    }
    recent += " ORDER BY rID DESC LIMIT 1";
    indexed += " ORDER BY s.rowid DESC LIMIT 1";
    return {"rID = coalesce((" + recent + "), (" + indexed + "))", params};
}

// On a server the field's trigram index (pg_trgm) finds a text of three
// letters or more anywhere in it. The latest numbers are read first here
// too; then max(rID + 0), which keeps PostgreSQL from walking the primary key
// backwards in hope of an early match (391 ms for a name nobody has on a
// million reservations) and has it read the trigram index instead. A shorter
// text gives the index nothing to look up: the primary key is walked.
SearchCondition containingOnServer(const QString& field, const QString& text,
                                   std::optional<qint64> before) {
    const QString pattern = containsPattern(text);
    const QString like = field + " LIKE ? ESCAPE '\\'";
    const bool indexed = text.toUcs4().size() >= 3;
    QString recent = "SELECT rID FROM Res WHERE ";
    QString older =
        QString("SELECT max(%1) FROM Res WHERE ").arg(indexed ? "rID + 0" : "rID") + like;
    QVariantList params;
    if (before) {
        recent += "rID >= ? AND rID < ? AND " + like;
        params << *before - recentSpanBeforeTrigrams << *before << pattern;
        older += " AND rID < ?";
        params << pattern << *before;
    } else {
        recent +=
            QString("rID >= (SELECT max(rID) FROM Res) - %1 AND ").arg(recentSpanBeforeTrigrams) +
            like;
        params << pattern << pattern;
    }
    recent += " ORDER BY rID DESC LIMIT 1";
    return {"rID = coalesce((" + recent + "), (" + older + "))", params};
}

SearchCondition contains(const QString& indexName, const QString& text,
                         std::optional<qint64> before) {
    const data::IndexDef& index = *data::Schema::instance().table("Res")->index(indexName);
    if (data::Database::program().onServer())
        return containingOnServer(index.field, text, before);
    // Trigrams need three letters: a shorter text is looked for as before.
    if (text.toUcs4().size() < 3)
        return containing(indexName, text, before);
    return containingIndexed(index.field, text, before);
}

} // namespace

QString containsPattern(const QString& text) {
    QString escaped;
    escaped.reserve(text.size() + 4);
    for (QChar c : text) {
        if (c == '\\' || c == '%' || c == '_')
            escaped += '\\';
        escaped += c;
    }
    return "%" + escaped + "%";
}

std::optional<SearchCondition> searchCondition(const QString& indexText, const QString& searchText,
                                               std::optional<qint64> before) {
    if (indexText == paxNameIndex)
        return contains("Name", searchText, before);
    if (indexText == voucherNumberIndex)
        return contains("Number", searchText, before);
    if (indexText == reservationNumberIndex) {
        bool ok = false;
        const qint64 id = searchText.trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        if (before)
            return SearchCondition{"rID = ? AND rID < ?", {id, *before}};
        return SearchCondition{"rID = ?", {id}};
    }
    return std::nullopt;
}

} // namespace dalvoria::reservations::search
