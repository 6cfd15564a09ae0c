#pragma once

// A report definition as read from its file: where the data comes from,
// how it is sorted and grouped, the detail columns with their formats and
// totals, and the page header's title and heading lines. The text format is
// described in docs/reports.md.

#include "FieldRef.h"
#include "FormulaCompiler.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace dalvoria::reports {

// Text with placeholders: {Table.field}, {@FORMULA}, {Company.field},
// {PrintDate}, {Page}, {Pages}, {Title}; in footers {Count} (the group's
// records) or {Count Table.field} (those where the field is set); in group
// lines {Tab}, the next field of an aligned block.
struct TemplatePart {
    enum Kind { Literal, Field, Formula, Company, PrintDate, Page, Pages, Title, Count, Tab };
    Kind kind = Literal;
    QString text;   // the literal, or the formula's name
    FieldRef field; // Count: empty for every record
};

// Group lines written with {Tab} carry this between their fields.
inline constexpr char16_t fieldSeparator = u'\t';
using Template = std::vector<TemplatePart>;

// Code: text that is never wrapped (vouchers, phones, rooms): a code cut in
// two reads as two codes. Box: an empty box to tick by hand, whatever the
// field holds (a guide's list).
enum class ColumnFormat { Text, Currency, Date, Time, Number, YesNo, Code, Box };
enum class TotalKind { None, Sum, Count };

// A column's value: one field, or a few fields combined. Money operands are
// taken at the cent they print with, so a computed amount foots with the
// amounts printed beside it.
struct ColumnExpr {
    enum Op { Field, Product, Sum, FirstSet };
    Op op = Field;
    std::vector<FieldRef> operands; // operands[0] is the column's field
    std::vector<int> signs;         // Sum: +1 or -1 per operand
};

struct ColumnDef {
    QString caption;
    FieldRef field; // the value's type; the first operand of expr
    ColumnExpr expr;
    ColumnFormat format = ColumnFormat::Text;
    int width = 10; // in characters: the least the column gets, and where text wraps
    TotalKind total = TotalKind::None;
    // Set: the value is counted once per value of this field within each
    // group (the largest of its lines), printed on the first of its lines.
    std::optional<FieldRef> oncePer;
    bool rightAligned() const {
        return format == ColumnFormat::Currency || format == ColumnFormat::Number;
    }
    // Values that are read as a whole: numbers, money, dates, codes.
    bool neverWrapped() const { return format != ColumnFormat::Text; }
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
    FieldRef field;             // what the group is sorted by first
    std::vector<FieldRef> keys; // what makes a group: field and any further keys
                                // (a name and its record's id: two agencies of one
                                // name are two groups)
    Template header;            // empty: no header line
    Template footer;            // empty: no footer line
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
    // Group lines step in by their level; a one-record form (a printout)
    // prints its header block flush left instead.
    bool indentGroups = true;
    // The column captions above the detail lines of each group rather than
    // in the page header: a form's header block comes before its table.
    bool captionsAboveLines = false;
    // The table spans the page: its text columns take the room left.
    bool pageWide = false;
    std::vector<FormulaDef> formulas;
    std::vector<Template> headings;
    QString from;
    // Set instead of from: the records the program computes (RowSources.h).
    QString source;
    std::vector<JoinDef> joins;
    QString where; // a formula of the report language, ANDed with the selection
    CompiledFormula whereCompiled;
    std::vector<SortKey> sort;
    std::vector<GroupDef> groups;
    std::vector<ColumnDef> columns;
    Template reportFooter; // label of the grand total line; empty: "Grand Total"
    // The reservation number whose check-in code prints under the headers of
    // its group ("check-in code: Res.rID").
    std::optional<FieldRef> checkCode;

    // The tables the data source offers, in join order.
    QStringList tables() const;
    const FormulaDef* formula(const QString& name) const; // case-insensitive
    bool hasTotals() const;
    // The title or a heading prints the page count ({Pages}).
    bool usesPageCount() const;
};

} // namespace dalvoria::reports
