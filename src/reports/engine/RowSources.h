#pragma once

// Reports whose records the program computes rather than a table holds:
// "source: no-shows" (the day's guests per tour, booked and checked in) and
// "source: manifest" (a group's guests on a day with the desks' check-ins).
// A source offers a fixed set of fields and reads its day, tour or group
// from the report's named formulas DAY (m/d/yyyy), TOUR and GROUP (numbers,
// empty for all); the records come grouped in the source's own order.

#include "FieldRef.h"

#include <QMap>
#include <QSqlDatabase>
#include <QStringList>
#include <functional>
#include <vector>

namespace dalvoria::reports {

struct RowSource {
    QString name;
    std::vector<FieldRef> fields; // what it offers
    QStringList tables() const;
    // Calls add with each record's values, in the order of wanted (each one
    // of fields). formulas: upper-case name -> value.
    std::function<void(QSqlDatabase db, const QMap<QString, QString>& formulas,
                       const std::vector<FieldRef>& wanted,
                       const std::function<void(const std::vector<QVariant>&)>& add)>
        read;
};

// nullptr when name is no source.
const RowSource* rowSource(const QString& name);
QStringList rowSourceNames();

} // namespace dalvoria::reports
