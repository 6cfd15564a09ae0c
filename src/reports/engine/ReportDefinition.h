#pragma once

// A report definition as read from its file: where the data comes from,
// how it is sorted and grouped, the detail columns with their formats and
// totals, and the page header's title and heading lines. The text format is
// described in docs/reports.md.

#include "FieldRef.h"
#include "FormulaCompiler.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace dalvoria::reports {

// Text with placeholders: {Table.field}, {@FORMULA}, {Company.field},
// {PrintDate}, {Page}, {Pages}, {Title}.
struct TemplatePart {
    enum Kind { Literal, Field, Formula, Company, PrintDate, Page, Pages, Title };
    Kind kind = Literal;
    QString text; // the literal, or the formula's name
    FieldRef field;
};
using Template = std::vector<TemplatePart>;

enum class ColumnFormat { Text, Currency, Date, Time, Number, YesNo };
enum class TotalKind { None, Sum, Count };

struct ColumnDef {
    QString caption;
    FieldRef field;
    ColumnFormat format = ColumnFormat::Text;
    int width = 10; // in characters; the page shares its width out in proportion
    TotalKind total = TotalKind::None;
    bool rightAligned() const {
        return format == ColumnFormat::Currency || format == ColumnFormat::Number;
    }
};

struct JoinDef {
    bool left = false;
    QString table;
    FieldRef from; // a field of a table already joined
    FieldRef to;   // a field of the joined table
};

struct SortKey {
    FieldRef field;
    bool descending = false;
};

struct GroupDef {
    FieldRef field;
    Template header; // empty: no header line
    Template footer; // empty: no footer line
};

struct FormulaDef {
    QString name;
    QString defaultValue;
};

struct ReportDefinition {
    QString fileName;
    Template title;
    bool landscape = false;
    bool showCompany = true;
    bool showDetail = true;
    std::vector<FormulaDef> formulas;
    std::vector<Template> headings;
    QString from;
    std::vector<JoinDef> joins;
    QString where; // a formula of the report language, ANDed with the selection
    CompiledFormula whereCompiled;
    std::vector<SortKey> sort;
    std::vector<GroupDef> groups;
    std::vector<ColumnDef> columns;
    Template reportFooter; // label of the grand total line; empty: "Grand Total"

    // The tables the data source offers, in join order.
    QStringList tables() const;
    const FormulaDef* formula(const QString& name) const; // case-insensitive
    bool hasTotals() const;
};

} // namespace dalvoria::reports
