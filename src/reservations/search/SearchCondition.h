#pragma once

// The conditions by which the search window finds reservations in the
// reservation cursor: by guest name or voucher number (the text anywhere in
// it, letters in either case) or by reservation number. The typed text is
// always a bound value, and the pattern characters of the database match
// themselves in it.

#include <QString>
#include <QVariantList>
#include <optional>

namespace dalvoria::reservations::search {

// The entries of the search window's index list.
inline constexpr char paxNameIndex[] = "Pax Name";
inline constexpr char reservationNumberIndex[] = "Reservation Number";
inline constexpr char voucherNumberIndex[] = "Voucher Number";

struct SearchCondition {
    QString sql; // over the fields of Res, written by us
    QVariantList params;
};

// The condition that picks the last reservation (in rID order) that meets
// the search, or with before the last one numbered below it. Nullopt when
// nothing can match: an index text that is none of the three entries, or a
// reservation number that is not a whole number.
std::optional<SearchCondition> searchCondition(const QString& indexText, const QString& searchText,
                                               std::optional<qint64> before = std::nullopt);

// "%text%" for LIKE ... ESCAPE '\', with %, _ and \ of text taken literally.
QString containsPattern(const QString& text);

} // namespace dalvoria::reservations::search
