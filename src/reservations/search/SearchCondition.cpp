#include "SearchCondition.h"

#include "data/Schema.h"

namespace dalvoria::reservations::search {

namespace {

// The last reservation whose text field contains the text. The field's own
// index is read rather than the table: it is a fraction of the size, so a
// search that has to look at every reservation stays quick.
SearchCondition containing(const QString& indexName, const QString& text, std::optional<qint64> before) {
    const data::TableDef& res = *data::Schema::instance().table("Res");
    const data::IndexDef& index = *res.index(indexName);
    QString sub = QString("SELECT max(rID) FROM Res INDEXED BY %1 WHERE %2 LIKE ? ESCAPE '\\'")
                      .arg(data::Schema::physicalIndexName(res, index), index.field);
    QVariantList params{containsPattern(text)};
    if (before) {
        sub += " AND rID < ?";
        params << *before;
    }
    return {"rID = (" + sub + ")", params};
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
        return containing("Name", searchText, before);
    if (indexText == voucherNumberIndex)
        return containing("Number", searchText, before);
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
