/*
 * Turns the text of a report file into a ReportDefinition. load finds the file through locate, in
 * the data directory before the built-in resources, and passes its text to parse, which runs a
 * Reader over it. The Reader takes one "keyword: value" line at a time and fills the definition
 * through apply, noting with their lines the fields and formulas used. Only when the last line is
 * read does finish check those uses, since tables and formulas may be declared further down, and
 * compile the 'where:' formula. A fault in the text is thrown as a ReportError, so the caller gets
 * a complete definition or none.
 */
#include "DefinitionReader.h"

#include "FormulaText.h"
#include "ReportError.h"
#include "RowSources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

// The built-in definitions live in this static library's resources; naming
// the initializer keeps the linker from dropping them.
static void initBuiltInReports() {
    // Q_INIT_RESOURCE declares a function of the global namespace, so this wrapper has to stand
    // outside dalvoria::reports.
    Q_INIT_RESOURCE(reports);
}

namespace dalvoria::reports {

// Reader::join calls this while the file is still being read; it then gives the tables declared so
// far, which is how a join is held to tables above it.
QStringList ReportDefinition::tables() const {
    // A computed source brings its own tables, and from and the joins are then not looked at.
    if (const RowSource* s = source.isEmpty() ? nullptr : rowSource(source))
        return s->tables();
    QStringList out;
    if (!from.isEmpty())
        out << from;
    for (const auto& j : joins)
        out << j.table;
    return out;
}

// The pointer leads into formulas, so it must not be kept across a change of that list. Null means
// that no formula has the name, in whatever case it is written.
const FormulaDef* ReportDefinition::formula(const QString& name) const {
    for (const auto& f : formulas)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

bool ReportDefinition::usesPageCount() const {
    const auto counts = [](const Template& t) {
        return std::any_of(t.begin(), t.end(),
                           [](const TemplatePart& p) { return p.kind == TemplatePart::Pages; });
    };
    return counts(title) || std::any_of(headings.begin(), headings.end(), counts);
}

bool ReportDefinition::hasTotals() const {
    for (const auto& c : columns)
        if (c.total != TotalKind::None)
            return true;
    return false;
}

namespace {

// Holds the state of one parse. read moves the definition out at its end, so a Reader serves for
// one text only.
class Reader {
public:
    Reader(const QString& fileName) : fileName_(fileName) { def_.fileName = fileName; }

    ReportDefinition read(const QString& text) {
        const QStringList lines = text.split(u'\n');
        // The empty piece after a final line break counts as a line too.
        if (lines.size() > DefinitionReader::maxLines)
            failAt(0, QString("it has more than %1 lines").arg(DefinitionReader::maxLines));
        for (int i = 0; i < lines.size(); ++i) {
            line_ = i + 1;
            QString l = lines[i];
            if (l.endsWith(u'\r'))
                l.chop(1);
            const QString t = l.trimmed();
            if (t.isEmpty() || t.startsWith(u'#'))
                continue;
            // The first colon ends the keyword, so a value may hold more of them: "heading: Tours:
            // {Page}" gives the key "heading" and the value "Tours: {Page}".
            const int colon = int(t.indexOf(u':'));
            if (colon < 0)
                fail("a line is written as 'keyword: value', not \"" + t.left(60) + "\"");
            // Case and repeated spaces do not matter: "Group   Header" becomes "group header", the
            // form apply and once compare with.
            const QString key = t.left(colon).simplified().toLower();
            const QString value = t.mid(colon + 1).trimmed();
            apply(key, value);
        }
        // The lines are done, so a fault reported through fail from here on must not name the last
        // one read.
        line_ = 0;
        finish();
        // def_ is a member, so without the move it would be copied.
        return std::move(def_);
    }

private:
    QString fileName_;
    ReportDefinition def_;
    // Counts from 1; 0 stands for the file as a whole, and failAt then names no line.
    int line_ = 0;
    QStringList seen_;
    // Templates are checked once the whole file is read, since the formulas
    // they name may be declared further down.
    struct PendingCheck {
        int line;
        QString formula;
    };
    std::vector<PendingCheck> formulaUses_;
    struct FieldUse {
        int line;
        FieldRef field;
    };
    // Kept until the end for the same reason: a column may stand above the join that brings in its
    // table. field adds to this list, finish and finishSource go through it.
    std::vector<FieldUse> fieldUses_;

    [[noreturn]] void failAt(int line, const QString& what) const {
        const QString where = line > 0 ? QString(" on line %1").arg(line) : QString();
        // The three texts go into one arg call, so a "%1" inside the file name or the fault is not
        // itself replaced.
        throw ReportError(
            rerr::DefinitionMalformed,
            QString("The report file '%1' has a fault%2: %3").arg(fileName_, where, what));
    }
    [[noreturn]] void fail(const QString& what) const { failAt(line_, what); }

    // Called before the value is looked at. Keywords that may be repeated, such as 'column:' and
    // 'heading:', do not pass through here.
    void once(const QString& key) {
        if (seen_.contains(key))
            fail("'" + key + ":' may appear only once");
        seen_ << key;
    }

    // A keyword's two words: out is false for the first, true for the
    // second; false when v is neither.
    static bool eitherOr(const QString& v, const char* no, const char* yes, bool& out) {
        if (v.compare(yes, Qt::CaseInsensitive) == 0)
            out = true;
        else if (v.compare(no, Qt::CaseInsensitive) == 0)
            out = false;
        else
            return false;
        return true;
    }

    static bool yesNo(const QString& v, bool& out) { return eitherOr(v, "no", "yes", out); }

    static bool isName(const QString& s) {
        // An empty text, a leading digit, a space or a dot inside are all refused; field relies on
        // this for both halves of "Table.field".
        static const QRegularExpression re("^[A-Za-z][A-Za-z0-9_]*$");
        return re.match(s).hasMatch();
    }

    // "Table.field" (braces allowed) to a schema field; the table must be
    // part of the data source unless anyTable.
    FieldRef field(QString text, bool anyTable = false) {
        text = text.trimmed();
        if (text.startsWith(u'{') && text.endsWith(u'}'))
            text = text.mid(1, text.size() - 2).trimmed();
        // Splits at the first dot. In "A.B.C" the right half is "B.C", which is no name, so a
        // second dot is refused.
        const int dot = int(text.indexOf(u'.'));
        if (dot < 0 || !isName(text.left(dot)) || !isName(text.mid(dot + 1)))
            fail("a field is written as Table.field, not \"" + text.left(60) + "\"");
        const QString table = text.left(dot);
        const auto ref = resolveField(table, text.mid(dot + 1));
        if (!ref) {
            // Tells an unknown table from an unknown field, so that the message points at the half
            // that is wrong.
            if (canonicalTable(table).isEmpty())
                fail("the table '" + table + "' does not exist");
            fail("the table '" + canonicalTable(table) + "' has no field '" + text.mid(dot + 1) +
                 "'");
        }
        // With anyTable the use is not noted: join checks its two sides itself, and a
        // {Company.field} need not come from the report's data.
        if (!anyTable)
            fieldUses_.push_back({line_, *ref});
        return *ref;
    }

    // Where a template stands decides what it may hold: record fields and {Tab} in group headers
    // and group footers, {Count} in group footers and the report footer. Page is for the title and
    // the headings, which take neither.
    enum class Place { Page, GroupHeader, Footer, GroupFooter };

    // Cuts a text into literals and placeholders: "Page {Page} of {Pages}" gives the literal "Page
    // ", a Page part, the literal " of " and a Pages part. An empty text gives an empty template,
    // which finish and groupLine deal with.
    Template templ(const QString& text, Place place) {
        const bool allowFields = place == Place::GroupHeader || place == Place::GroupFooter;
        Template out;
        QString literal;
        // Ends the literal gathered so far; between two placeholders side by side there is nothing
        // to add, so no empty part arises.
        auto flush = [&] {
            if (!literal.isEmpty())
                out.push_back({TemplatePart::Literal, literal, {}});
            literal.clear();
        };
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            // Doubled braces are tested before single ones, or "{{" would open a placeholder.
            // "{{x}}" comes out as the literal "{x}".
            if (c == u'{' && i + 1 < text.size() && text[i + 1] == u'{') {
                literal += u'{';
                ++i;
                continue;
            }
            if (c == u'}' && i + 1 < text.size() && text[i + 1] == u'}') {
                literal += u'}';
                ++i;
                continue;
            }
            // A single '}' outside a placeholder also lands here and is kept as text.
            if (c != u'{') {
                literal += c;
                continue;
            }
            // The first '}' closes the placeholder, so braces do not nest.
            const int close = int(text.indexOf(u'}', i));
            if (close < 0)
                fail("a '{' is not closed with '}' (write '{{' for a brace)");
            const QString inner = text.mid(i + 1, close - i - 1).trimmed();
            flush();
            TemplatePart p;
            if (inner.startsWith(u'@')) {
                p.kind = TemplatePart::Formula;
                p.text = inner.mid(1);
                if (!isName(p.text))
                    fail("'" + inner + "' is not a formula name");
                // Whether the formula is declared is checked in finish, with this line for the
                // message.
                formulaUses_.push_back({line_, p.text});
            } else if (inner.compare("PrintDate", Qt::CaseInsensitive) == 0) {
                p.kind = TemplatePart::PrintDate;
            } else if (inner.compare("Page", Qt::CaseInsensitive) == 0) {
                p.kind = TemplatePart::Page;
            } else if (inner.compare("Pages", Qt::CaseInsensitive) == 0) {
                p.kind = TemplatePart::Pages;
            } else if (inner.compare("Title", Qt::CaseInsensitive) == 0) {
                p.kind = TemplatePart::Title;
            } else if (inner.compare("Tab", Qt::CaseInsensitive) == 0) {
                if (!allowFields)
                    fail("{Tab} belongs to group lines");
                p.kind = TemplatePart::Tab;
            } else if (inner.section(u' ', 0, 0).compare("Count", Qt::CaseInsensitive) == 0) {
                if (place != Place::Footer && place != Place::GroupFooter)
                    fail("{" + inner + "} belongs to footers, which close what it counts");
                p.kind = TemplatePart::Count;
                // "{Count}" leaves the field unset; "{Count Res.rID}" takes Res.rID, which must
                // then be part of the data like a column's field.
                const QString counted = inner.section(u' ', 1).trimmed();
                if (!counted.isEmpty())
                    p.field = field(counted);
            } else if (inner.section(u'.', 0, 0).compare("Company", Qt::CaseInsensitive) == 0) {
                // Tested before the general case below, which would refuse a field in titles,
                // headings and the report footer.
                p.kind = TemplatePart::Company;
                p.field = field(inner, true);
            } else {
                if (!allowFields)
                    fail("{" + inner +
                         "} cannot be shown here: only group lines show record fields");
                p.kind = TemplatePart::Field;
                p.field = field(inner);
            }
            out.push_back(p);
            // Goes on behind the closing brace, since the loop adds one. In "{Page}}}" the last
            // two braces are thus read as a pair and give the literal "}".
            i = close;
        }
        flush();
        return out;
    }

    // f is changed only on a match, so column can pass in the format found from the field's type.
    static bool formatWord(const QString& w, ColumnFormat& f) {
        static const std::pair<const char*, ColumnFormat> words[] = {
            {"text", ColumnFormat::Text},     {"currency", ColumnFormat::Currency},
            {"date", ColumnFormat::Date},     {"time", ColumnFormat::Time},
            {"number", ColumnFormat::Number}, {"yesno", ColumnFormat::YesNo},
            {"code", ColumnFormat::Code},     {"box", ColumnFormat::Box},
        };
        for (const auto& [word, format] : words)
            if (w.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
                f = format;
                return true;
            }
        return false;
    }

    static ColumnFormat formatOf(data::FieldType t) {
        switch (t) {
        case data::FieldType::Currency:
            return ColumnFormat::Currency;
        case data::FieldType::Date:
            return ColumnFormat::Date;
        case data::FieldType::Time:
            return ColumnFormat::Time;
        case data::FieldType::YesNo:
            return ColumnFormat::YesNo;
        case data::FieldType::Text:
            return ColumnFormat::Text;
        // Types not named above count as numbers, which agrees with isNumeric in expression.
        default:
            return ColumnFormat::Number;
        }
    }

    // The widths are in characters, as in the fourth part of a 'column:' line.
    static int defaultWidth(ColumnFormat f) {
        switch (f) {
        case ColumnFormat::Text:
            return 20;
        case ColumnFormat::Currency:
            return 12;
        case ColumnFormat::Date:
            return 10;
        case ColumnFormat::Time:
            return 8;
        case ColumnFormat::Number:
            return 7;
        case ColumnFormat::YesNo:
            return 4;
        case ColumnFormat::Code:
            return 10;
        case ColumnFormat::Box:
            return 3;
        }
        return 10;
    }

    // "Table.field", or fields combined: "A * B" (a price times a number),
    // "A - B + C" (money plus and minus), "A or B" (A, or B where A is empty).
    ColumnExpr expression(const QString& text) {
        // "A.x - B.y + C.z" is cut into three operands and the operators "-" and "+", which become
        // the signs 1, -1, 1. There is always one operand more than operators, so a missing one,
        // as in "A.x *", arrives as an empty name and is refused by field.
        ColumnExpr e;
        // "or" needs white space on both sides, so a name that contains these letters stays whole;
        // the signs need none.
        static const QRegularExpression ops(R"(\s+or\s+|\s*[*+-]\s*)",
                                            QRegularExpression::CaseInsensitiveOption);
        QStringList names;
        QStringList found;
        int at = 0;
        for (auto it = ops.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            names << text.mid(at, m.capturedStart() - at);
            found << m.captured().trimmed().toLower();
            at = int(m.capturedEnd());
        }
        names << text.mid(at);
        for (const QString& n : names)
            e.operands.push_back(field(n));
        // A single field: op and signs stay as ColumnExpr sets them.
        if (found.isEmpty())
            return e;
        const QString first = found.first();
        // Plus and minus are of one kind and may be mixed; "A.x * B.y - C.z" is refused, so no
        // order of precedence is needed.
        auto kind = [](const QString& o) { return o == "*" ? 0 : o == "or" ? 1 : 2; };
        for (const QString& o : found)
            if (kind(o) != kind(first))
                fail("a column combines its fields with one kind of operator: '*', '+ -', or 'or'");
        // Currency counts as numeric here; a product has to rule out two amounts separately.
        auto isNumeric = [](const FieldRef& f) {
            return f.type != data::FieldType::Text && f.type != data::FieldType::Date &&
                   f.type != data::FieldType::Time && f.type != data::FieldType::YesNo;
        };
        if (first == "*") {
            if (e.operands.size() != 2 || !isNumeric(e.operands[0]) || !isNumeric(e.operands[1]) ||
                (e.operands[0].type == data::FieldType::Currency &&
                 e.operands[1].type == data::FieldType::Currency))
                fail("a product is one amount or number times one number");
            e.op = ColumnExpr::Product;
            if (e.operands[1].type == data::FieldType::Currency)
                std::swap(e.operands[0], e.operands[1]); // the amount first: it gives the type
        } else if (first == "or") {
            e.op = ColumnExpr::FirstSet;
            for (const auto& f : e.operands)
                if (f.type != e.operands[0].type)
                    fail("the fields joined by 'or' are of one type");
        } else {
            e.op = ColumnExpr::Sum;
            // The first operand has no operator before it, so it gets its own sign and signs stays
            // as long as operands.
            e.signs.push_back(1);
            for (const QString& o : found)
                e.signs.push_back(o == "-" ? -1 : 1);
            // The types have to be the same, not just numeric: an amount and a plain number cannot
            // be added.
            for (const auto& f : e.operands)
                if (f.type != e.operands[0].type || !isNumeric(f))
                    fail("fields added or subtracted are amounts (or numbers) alike");
        }
        return e;
    }

    void column(const QString& value) {
        // The caption is split like the rest, so it cannot contain a '|'. Parts left out at the
        // end or left empty take their defaults: "Price | A.x | | 9" keeps the format of the
        // field's type and sets the width to 9.
        const QStringList parts = value.split(u'|');
        if (parts.size() < 2 || parts.size() > 5)
            fail("a column is written as 'caption | Table.field | format | width | total'");
        ColumnDef c;
        c.caption = parts[0].trimmed();
        c.expr = expression(parts[1].trimmed());
        // Taken after expression has put the amount of a product first. A number times a price
        // thus gives the price as the field, Currency as the format and 12 as the default width.
        c.field = c.expr.operands.front();
        c.format = formatOf(c.field.type);
        if (parts.size() > 2 && !parts[2].trimmed().isEmpty() &&
            !formatWord(parts[2].trimmed(), c.format))
            fail("'" + parts[2].trimmed() +
                 "' is not a format: text, code, currency, date, time, number or yesno");
        // Has to follow the choice of format: a number shown as 'date' gets 10 characters, not 7.
        c.width = defaultWidth(c.format);
        if (parts.size() > 3 && !parts[3].trimmed().isEmpty()) {
            bool ok = false;
            // "12.5" and "wide" are no whole numbers and clear ok.
            c.width = parts[3].trimmed().toInt(&ok);
            if (!ok || c.width < 1 || c.width > 200)
                fail("a column's width is a whole number of characters from 1 to 200, not '" +
                     parts[3].trimmed() + "'");
        }
        if (parts.size() > 4 && !parts[4].trimmed().isEmpty()) {
            const QStringList words = parts[4].simplified().split(u' ');
            const QString t = words[0].toLower();
            if (t == "sum")
                c.total = TotalKind::Sum;
            else if (t == "count")
                c.total = TotalKind::Count;
            else
                fail("a column's total is 'sum', 'sum per Table.field' or 'count', not '" +
                     parts[4].trimmed() + "'");
            // "per" goes with 'sum' alone: "count per A.x" has three words too, but falls to the
            // next test and is refused.
            if (words.size() == 3 && t == "sum" &&
                words[1].compare("per", Qt::CaseInsensitive) == 0)
                c.oncePer = field(words[2]);
            else if (words.size() != 1)
                fail("a column's total is 'sum', 'sum per Table.field' or 'count', not '" +
                     parts[4].trimmed() + "'");
        }
        // Goes by the format as finally chosen, not by the field's type, so an amount shown as
        // 'text' cannot be summed.
        if (c.total == TotalKind::Sum && c.format != ColumnFormat::Number &&
            c.format != ColumnFormat::Currency)
            fail("only number and currency columns can be summed");
        // Tested before the column is added, so exactly maxColumns are accepted and the next one
        // fails.
        if (def_.columns.size() >= size_t(DefinitionReader::maxColumns))
            fail(QString("a report has at most %1 columns").arg(DefinitionReader::maxColumns));
        def_.columns.push_back(c);
    }

    void join(const QString& value, bool left) {
        // Captures the new table and the two sides of the equation, which may be written in either
        // order and with spaces around the dots.
        static const QRegularExpression re(
            R"(^([A-Za-z]\w*)\s+on\s+([A-Za-z]\w*\s*\.\s*[A-Za-z]\w*)\s*=\s*([A-Za-z]\w*\s*\.\s*[A-Za-z]\w*)$)",
            QRegularExpression::CaseInsensitiveOption);
        const auto m = re.match(value);
        if (!m.hasMatch())
            fail("a join is written as 'Table on Table.field = Other.field'");
        if (def_.from.isEmpty())
            fail("'from:' must come before the joins");
        JoinDef j;
        j.left = left;
        j.table = canonicalTable(m.captured(1));
        if (j.table.isEmpty())
            fail("the table '" + m.captured(1) + "' does not exist");
        // Each table can be joined once only, and not to itself; the tables seen here are those of
        // the lines above.
        if (def_.tables().contains(j.table))
            fail("the table '" + j.table + "' is already part of the data");
        // field would refuse the spaces that the pattern allows around the dot.
        FieldRef a = field(QString(m.captured(2)).remove(u' '), true);
        FieldRef b = field(QString(m.captured(3)).remove(u' '), true);
        // Turns the link so that a is the side already present and b the new table. "Agency on
        // Agency.AID = Res.rID" is stored as from Res.rID to Agency.AID.
        if (a.table == j.table)
            std::swap(a, b);
        if (b.table != j.table)
            fail("a join links a field of '" + j.table +
                 "' to a field of a table joined before it");
        // Also catches a join with both sides in the new table: after the swap a still belongs to
        // it, and it is not among the tables yet.
        if (!def_.tables().contains(a.table))
            fail("the table '" + a.table + "' is not part of the data before this join");
        j.from = a;
        j.to = b;
        def_.joins.push_back(j);
    }

    // "formula: Name" or "formula: Name = text".
    void formula(const QString& value) {
        FormulaDef f;
        if (value.contains(u'=')) {
            // The error thrown here knows neither the file nor the line, so its words are passed
            // on through fail, which adds both.
            try {
                const NamedFormula nf = parseNamedFormula(value);
                f = {nf.name, nf.value};
            } catch (const ReportError& e) {
                fail(e.description());
            }
        } else {
            // A name alone declares the formula without giving it a text.
            f.name = value;
        }
        if (!isName(f.name))
            fail("'" + f.name + "' is not a formula name");
        // The lookup ignores case, so "Total" and "total" are the same formula.
        if (def_.formula(f.name))
            fail("the formula '" + f.name + "' is declared twice");
        def_.formulas.push_back(f);
    }

    // "sort: Table.field [asc|desc], ..."
    void sort(const QString& value) {
        for (const QString& part : value.split(u',')) {
            QStringList words = part.simplified().split(u' ');
            SortKey k;
            if (words.size() == 2 && (words[1].compare("desc", Qt::CaseInsensitive) == 0 ||
                                      words[1].compare("asc", Qt::CaseInsensitive) == 0)) {
                k.descending = words[1].compare("desc", Qt::CaseInsensitive) == 0;
                // With the direction gone, exactly one word has to remain, the field. An empty
                // piece, as after a trailing comma, passes that test and is refused by field.
                words.removeLast();
            }
            if (words.size() != 1)
                fail("a sort is written as 'Table.field [asc|desc], ...'");
            k.field = field(words[0]);
            def_.sort.push_back(k);
        }
    }

    // "group header:" or "group footer:" of the group above.
    void groupLine(const QString& key, const QString& value) {
        if (def_.groups.empty())
            fail("'" + key + ":' belongs to a 'group:' line above it");
        // The line goes to the last group declared, so the order of the lines in the file matters
        // here.
        Template& t = key == "group header" ? def_.groups.back().header : def_.groups.back().footer;
        // mid(6) drops "group " and leaves "header" or "footer" for the message.
        if (!t.empty())
            fail("the group already has its " + key.mid(6));
        t = templ(value, key == "group header" ? Place::GroupHeader : Place::GroupFooter);
        // An empty line is still a line: one empty literal keeps t from being empty, so a second
        // header or footer for the group is refused in this case too.
        if (t.empty())
            t.push_back({TemplatePart::Literal, QString(), {}});
    }

    // Stores what one line says. Headings, formulas, columns, joins, sorts and groups add to their
    // lists in file order; the other keywords set one value and may appear once, a group's header
    // and footer once per group.
    void apply(const QString& key, const QString& value) {
        if (key == "title") {
            once(key);
            def_.title = templ(value, Place::Page);
        } else if (key == "orientation") {
            once(key);
            if (!eitherOr(value, "portrait", "landscape", def_.landscape))
                fail("the orientation is 'portrait' or 'landscape'");
        } else if (key == "company") {
            once(key);
            if (!yesNo(value, def_.showCompany))
                fail("'company:' is 'yes' or 'no'");
        } else if (key == "indent") {
            once(key);
            if (!yesNo(value, def_.indentGroups))
                fail("'indent:' is 'yes' or 'no'");
        } else if (key == "captions") {
            once(key);
            if (!eitherOr(value, "page", "lines", def_.captionsAboveLines))
                fail("'captions:' is 'page' or 'lines'");
        } else if (key == "width") {
            once(key);
            if (!eitherOr(value, "content", "page", def_.pageWide))
                fail("'width:' is 'content' or 'page'");
        } else if (key == "detail") {
            once(key);
            if (!yesNo(value, def_.showDetail))
                fail("'detail:' is 'yes' or 'no'");
        } else if (key == "formula") {
            formula(value);
        } else if (key == "heading") {
            def_.headings.push_back(templ(value, Place::Page));
        } else if (key == "source") {
            once(key);
            if (!rowSource(value))
                fail("'" + value + "' is no source of records (" + rowSourceNames().join(", ") +
                     ")");
            // Keeps the source's own spelling rather than the one typed.
            def_.source = rowSource(value)->name;
        } else if (key == "from") {
            once(key);
            // Stored in the schema's spelling, because the later searches through tables() compare
            // exact text.
            def_.from = canonicalTable(value);
            if (def_.from.isEmpty())
                fail("the table '" + value + "' does not exist");
        } else if (key == "join" || key == "inner join") {
            join(value, false);
        } else if (key == "left join") {
            join(value, true);
        } else if (key == "where") {
            once(key);
            def_.where = value;
            // The formula is compiled in finish, when joins further down are known too; by then
            // line_ no longer tells where it stood.
            whereLine_ = line_;
        } else if (key == "sort") {
            sort(value);
        } else if (key == "group") {
            // "group: Agency.AName, Agency.AID": in name order, one group per agency.
            GroupDef g;
            for (const QString& part : value.split(u','))
                g.keys.push_back(field(part));
            // The first key is also the group's field, here Agency.AName; the others only tell
            // apart groups that share it.
            g.field = g.keys.front();
            def_.groups.push_back(g);
        } else if (key == "group header" || key == "group footer") {
            groupLine(key, value);
        } else if (key == "report footer") {
            once(key);
            // A report footer may count, but shows no record fields and no {Tab}.
            def_.reportFooter = templ(value, Place::Footer);
        } else if (key == "column") {
            column(value);
        } else if (key == "check-in code") {
            once(key);
            def_.checkCode = field(value);
            if (def_.checkCode->table != "Res" || def_.checkCode->field != "rID")
                fail("the check-in code is the reservation's: 'check-in code: Res.rID'");
        } else {
            fail("'" + key + "' is not a keyword of report files");
        }
    }

    int whereLine_ = 0;

    // A computed source offers its fields only, in its own order.
    void finishSource() {
        // Tested at the end, so it makes no difference whether 'source:' stands above or below the
        // lines it rules out.
        if (!def_.from.isEmpty() || !def_.joins.empty() || !def_.where.isEmpty() ||
            !def_.sort.empty())
            failAt(0, "a report from 'source:' has no 'from:', joins, 'where:' or 'sort:'");
        if (def_.columns.empty())
            failAt(0, "it has no 'column:' lines");
        // Not null: apply stores only the name of a source it has found.
        const RowSource* s = rowSource(def_.source);
        // Stricter than the check for tables in finish: the field itself must be on offer, not
        // just its table.
        for (const auto& u : fieldUses_)
            if (std::find(s->fields.begin(), s->fields.end(), u.field) == s->fields.end()) {
                QStringList offered;
                for (const FieldRef& f : s->fields)
                    offered << f.sql();
                failAt(u.line, "the source '" + s->name + "' offers no field '" + u.field.sql() +
                                   "' (it offers " + offered.join(", ") + ")");
            }
        for (const auto& u : formulaUses_)
            if (!def_.formula(u.formula))
                failAt(u.line, "the formula '" + u.formula +
                                   "' is not declared with 'formula: " + u.formula + "'");
        // Holds for a missing 'title:' and an empty one. Only the last ending is dropped:
        // "a.b.txt" gives "a.b".
        if (def_.title.empty())
            def_.title.push_back(
                {TemplatePart::Literal, QFileInfo(fileName_).completeBaseName(), {}});
    }

    // Runs the checks that need the whole file. The data source comes first, since the tables it
    // gives are what the fields and the 'where:' formula are held against.
    void finish() {
        if (!def_.source.isEmpty()) {
            finishSource();
            return;
        }
        if (def_.from.isEmpty())
            failAt(0, "it names no data source ('from: Table')");
        if (def_.columns.empty())
            failAt(0, "it has no 'column:' lines");
        const QStringList tables = def_.tables();
        for (const auto& u : fieldUses_)
            if (!tables.contains(u.field.table))
                failAt(u.line,
                       "the table '" + u.field.table +
                           "' is not part of the data (from and joins: " + tables.join(", ") + ")");
        for (const auto& u : formulaUses_)
            if (!def_.formula(u.formula))
                failAt(u.line, "the formula '" + u.formula +
                                   "' is not declared with 'formula: " + u.formula + "'");
        if (def_.title.empty())
            def_.title.push_back(
                {TemplatePart::Literal, QFileInfo(fileName_).completeBaseName(), {}});
        if (!def_.where.isEmpty()) {
            try {
                // Compiled against the final list of tables, so the formula may use those of joins
                // written below it.
                def_.whereCompiled = FormulaCompiler(tables).compile(def_.where);
            } catch (const ReportError& e) {
                failAt(whereLine_, "its 'where:' formula: " + e.description());
            }
        }
    }
};

// Gives the path of a file in dir, or an empty text when there is none.
QString findIn(const QString& dir, const QString& name) {
    if (dir.isEmpty())
        return {};
    QDir d(dir);
    // The exact spelling wins; the search below, which ignores case, is for file systems that tell
    // upper from lower case.
    if (QFileInfo(d.filePath(name)).isFile())
        return d.filePath(name);
    const QStringList entries = d.entryList(QDir::Files);
    for (const QString& e : entries)
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return d.filePath(e);
    return {};
}

void initResources() {
    // A static local is set up once, on the first call, even with several threads. The comma gives
    // the void call a value to store.
    static const bool done = (initBuiltInReports(), true);
    (void)done;
}

} // namespace

ReportDefinition DefinitionReader::parse(const QString& text, const QString& fileName) {
    // fileName serves for the messages and the default title; nothing is opened here.
    return Reader(fileName).read(text);
}

QStringList DefinitionReader::builtInNames() {
    // Without this the resources may not be registered yet and the list would be empty.
    initResources();
    return QDir(":/reports").entryList(QDir::Files);
}

QString DefinitionReader::locate(const QString& name, const QString& dataDirectory) {
    if (name.trimmed().isEmpty())
        return {};
    // A name with a slash is a path and is used as it stands; neither the data directory nor the
    // built-in reports are searched for it.
    if (name.contains(u'/') || name.contains(u'\\'))
        return QFileInfo(name).isFile() ? name : QString();
    // Searched before the resources, so a file in the data directory replaces the built-in report
    // of the same name.
    if (QString p = findIn(dataDirectory, name); !p.isEmpty())
        return p;
    initResources();
    return findIn(":/reports", name);
}

ReportDefinition DefinitionReader::load(const QString& name, const QString& dataDirectory) {
    if (name.trimmed().isEmpty())
        throw ReportError(rerr::DefinitionMissing, "No report file has been set for this report.");
    const QString path = locate(name, dataDirectory);
    if (path.isEmpty())
        throw ReportError(
            rerr::DefinitionMissing,
            QString("The report file '%1' was not found in '%2' nor among the built-in reports.")
                .arg(name, QDir::toNativeSeparators(dataDirectory)));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(rerr::DefinitionMissing,
                          QString("The report file '%1' cannot be read: %2")
                              .arg(QDir::toNativeSeparators(path), f.errorString()));
    // One byte more than the limit is enough to tell a file of exactly 4 MB, which passes, from a
    // larger one, without reading all of it.
    const QByteArray bytes = f.read(4 * 1024 * 1024 + 1);
    if (bytes.size() > 4 * 1024 * 1024)
        throw ReportError(
            rerr::DefinitionMalformed,
            QString("The report file '%1' has a fault: it is larger than 4 MB").arg(name));
    // Passes on the name of the file as found, which may differ in case from the name asked for.
    return parse(QString::fromUtf8(bytes), QFileInfo(path).fileName());
}

} // namespace dalvoria::reports
