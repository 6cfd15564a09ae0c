#pragma once

// Stored values as a report shows them and as a spreadsheet holds them.

#include "ReportDefinition.h"
#include "XlsWorkbook.h"

#include <QVariant>

namespace dalvoria::reports {

// The format a field takes when a report names no other.
ColumnFormat defaultFormat(data::FieldType type);

// Empty for a null. Money in the locale's currency format, dates m/d/yyyy,
// times "1:30 PM", yes/no as "Yes"/"No", numbers plain (two decimals when
// they have a fraction).
QString formatValue(const QVariant& stored, data::FieldType type, ColumnFormat format);

XlsValue xlsValue(const QVariant& stored, data::FieldType type, ColumnFormat format);

// A running total of one column. Adds each value as it is printed (money at
// the cent, fractions at two decimals), so that a total is the sum of the
// figures above it on paper.
class ColumnTotal {
public:
    // sign -1 takes a value back out (a value that was replaced).
    void add(const QVariant& stored, data::FieldType type, int sign = 1);
    QString text(TotalKind kind, ColumnFormat format) const;
    XlsValue xls(TotalKind kind, ColumnFormat format) const;
    void reset() { *this = ColumnTotal(); }

private:
    qint64 count_ = 0;
    qint64 wholeSum_ = 0; // money in ten-thousandths, or whole numbers
    double realSum_ = 0;
    bool fractional_ = false;
    bool money_ = false;
};

} // namespace dalvoria::reports
