#pragma once

// Compiles a selection formula to an SQL condition with bound values over
// the tables and fields that the schema declares. Nothing of the formula's
// text reaches the SQL: names are replaced by the schema's own spelling and
// every literal becomes a bound value.
//
// Storage encodings are honoured: dates are compared as 'YYYY-MM-DD' text,
// yes/no as 0/1, money in ten-thousandths; a slice [a to b] of a date field
// reads it as its "yyyy-mm-dd" text.

#include "FormulaNode.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace dalvoria::reports {

struct CompiledFormula {
    QString sql;         // empty when the formula is empty: every record
    QVariantList params; // one per '?' in sql, in order
    QStringList tables;  // the tables the formula names (schema spelling)
};

class FormulaCompiler {
public:
    // tables: the tables (schema spelling) that the report's data offers; a
    // formula naming another table is refused. Empty means any table.
    explicit FormulaCompiler(QStringList tables = {});

    // Throws ReportError 20510 (syntax), 20511 (unknown table or field) or
    // 20512 (type mismatch or impossible value).
    CompiledFormula compile(const QString& formula) const;
    CompiledFormula compile(const FormulaNode& tree) const;

private:
    QStringList tables_;
};

} // namespace dalvoria::reports
