/*
 * Turns a parsed selection formula into an SQL condition with bound parameters, plus the list of
 * tables it names. A recursive walk compiles each node into an Expr; a parent checks the types of
 * its operands, joins their SQL and joins their parameters in the same order. Constants travel as
 * ? placeholders, and columns under the names the schema resolves. Money columns carry a scale
 * until a comparison or another use settles it. The finished text is measured for nesting depth
 * before it is handed back, and a fault ends the compilation with a ReportError.
 */
#include "FormulaCompiler.h"

#include "FieldRef.h"
#include "FormulaParser.h"
#include "ReportError.h"
#include "data/Money.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <vector>

namespace dalvoria::reports {

namespace {

using data::FieldType;

enum class VType { Boolean, Number, Text, Date, Time };

// The words carry their article because they are set into sentences such as "a number is required
// here, not a string".
QString typeWord(VType t) {
    switch (t) {
    case VType::Boolean:
        return "a boolean (True or False)";
    case VType::Number:
        return "a number";
    case VType::Text:
        return "a string";
    case VType::Date:
        return "a date";
    case VType::Time:
        return "a time";
    }
    return {};
}

// The result of compiling one node. params holds one value for each ? in sql, in the order they
// appear, so code that joins or repeats SQL has to join or repeat the parameters the same way.
struct Expr {
    QString sql;
    QVariantList params;
    VType type = VType::Number;
    // The sql of a constant is a lone ?, so steps that fold or check it work from value instead.
    bool constant = false;
    QVariant value;   // the constant's value: bool, double, or QString for text, date and time
    qint64 scale = 1; // 10000 for a money column, stored in ten-thousandths
    // A condition in SQL (a comparison, AND, OR, NOT) rather than a stored
    // yes/no or a constant 0/1: a server takes only conditions where one is
    // due, so the others are tested against 0.
    bool condition = false;
};

// A stored yes/no such as T.Paid becomes (T.Paid <> 0) and a boolean constant (? <> 0), while a
// condition passes through unchanged.
QString asCondition(const Expr& e) {
    return e.condition ? e.sql : "(" + e.sql + " <> 0)";
}

// The position is raised by one for the message, so a node at pos 0 is reported at character 1.
[[noreturn]] void fail(int number, const FormulaNode& at, const QString& what) {
    throw ReportError(number,
                      QString("Error in formula at character %1: %2").arg(at.pos + 1).arg(what));
}

Expr constantOf(VType type, const QVariant& v) {
    Expr e;
    e.type = type;
    e.constant = true;
    e.value = v;
    e.sql = "?";
    if (type == VType::Boolean)
        e.params << (v.toBool() ? 1 : 0);
    else if (type == VType::Number) {
        const double d = v.toDouble();
        // Whole numbers are bound as integers. The limit 9e15 lies just below 2^53, up to which a
        // double holds whole numbers exactly, so the cast loses nothing.
        if (std::floor(d) == d && std::fabs(d) < 9e15)
            e.params << qint64(d);
        else
            e.params << d;
    } else
        e.params << v.toString();
    return e;
}

// How deep the SQL nests, as SQLite's parser stacks it (measured on each
// form the compiler writes): an open parenthesis 1, a function's 2 more, NOT
// and unary minus 1, CASE 4, a binary operator or comma awaiting its right
// side 2. SQLite refuses a statement at about 92 ("parser stack overflow").
int sqlNesting(const QString& sql) {
    // The spaces belong to the match: " < " cannot match inside " <> ", and an operator written
    // without them goes uncounted. SQL added to the compiler has to keep this spacing.
    static const QStringList binary{" AND ", " OR ", " = ", " <> ", " < ", " > ",
                                    " <= ",  " >= ", " / ", " - ",  " + ", ", "};
    // For "(NOT (a = ?))" the running total is 1 at the first parenthesis, 2 at NOT, 3 at the
    // inner parenthesis and 5 at the equals sign, so the result is 5.
    std::vector<int> saved; // the weight of each enclosing level
    int outer = 0;          // ... and their sum
    int depth = 0;
    int here = 0; // the weight at the current parenthesis level
    int deepest = 0;
    bool quoted = false;
    const QStringView v(sql);
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (c == u'\'')
            quoted = !quoted;
        // Text in quotes, such as the printf formats, is no syntax and adds no depth.
        if (quoted)
            continue;
        const bool wordStart = i == 0 || !v[i - 1].isLetterOrNumber();
        if (c == u'(') {
            saved.push_back(here);
            outer += here;
            // A parenthesis straight after a name opens a function call and starts at 2; after a
            // space or another parenthesis it starts at 0.
            here = i > 0 && (v[i - 1].isLetterOrNumber() || v[i - 1] == u'_') ? 2 : 0;
            ++depth;
        } else if (c == u')' && !saved.empty()) {
            // Operator weights are dropped only here, when their level closes, so commas within
            // one call add up: "substr(x, ?, ?)" measures 3, then 5, then 7.
            here = saved.back();
            outer -= here;
            saved.pop_back();
            --depth;
        } else if (wordStart && v.mid(i).startsWith(u"NOT ")) {
            here += 1;
        } else if (wordStart && v.mid(i).startsWith(u"CASE ")) {
            // A unary minus is written straight after its parenthesis, as in (-x). The subtraction
            // in a slice's length has spaces around it and is counted with the binary operators.
            here += 4;
        } else if (c == u'-' && i > 0 && v[i - 1] == u'(') {
            here += 1;
        } else {
            for (const QString& op : binary)
                if (v.mid(i).startsWith(op)) {
                    here += 2;
                    break;
                }
        }
        deepest = std::max(deepest, depth + outer + here);
    }
    return deepest;
}

// Deeper SQL is refused before it reaches the database, with room left for
// the query around the condition.
constexpr int maxSqlNesting = 80;

// The operand below a run of one prefix operator (not, or minus) that starts
// at n; odd tells whether the run's length is odd.
const FormulaNode* pastRunOf(const FormulaNode& n, bool& odd) {
    // For not not not x the flag flips three times and ends true, with x returned. The loop spares
    // a level of recursion for each operator, and the returned node still belongs to the tree.
    const FormulaNode* inner = &n;
    odd = false;
    while (inner->kind == n.kind) {
        odd = !odd;
        inner = inner->args[0].get();
    }
    return inner;
}

bool isWhole(double d) {
    // The bound of 2e9 keeps the number within an int, which the callers rely on when they cast
    // it.
    return std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 2e9;
}

// Serves a single formula: named fills up during the walk, so a second formula on the same object
// would inherit the tables of the first.
class Compiler {
public:
    explicit Compiler(const QStringList& tables) : tables_(tables) {}
    // Tables met so far in the schema's spelling, each listed once, in order of first use.
    QStringList named;

    Expr compile(const FormulaNode& n) {
        switch (n.kind) {
        case FormulaNode::Field:
            return field(n);
        case FormulaNode::Number:
            return constantOf(VType::Number, n.number);
        case FormulaNode::String:
            return constantOf(VType::Text, n.text);
        case FormulaNode::Boolean:
            return constantOf(VType::Boolean, n.boolean);
        case FormulaNode::Call:
            return call(n);
        case FormulaNode::Slice:
            return slice(n);
        case FormulaNode::Compare:
            return compare(n);
        case FormulaNode::And:
        case FormulaNode::Or: {
            // Either side may be a plain yes/no: {T.Paid} and {T.Count} > 5 becomes ((T.Paid <> 0)
            // AND (T.Count > ?)).
            Expr a = want(*n.args[0], VType::Boolean);
            Expr b = want(*n.args[1], VType::Boolean);
            Expr e;
            e.type = VType::Boolean;
            e.condition = true;
            e.sql = "(" + asCondition(a) + (n.kind == FormulaNode::And ? " AND " : " OR ") +
                    asCondition(b) + ")";
            e.params = a.params + b.params;
            return e;
        }
        case FormulaNode::Not: {
            // not not x is x: a run of them costs the SQL one level at most.
            bool odd = false;
            Expr a = want(*pastRunOf(n, odd), VType::Boolean);
            if (!odd)
                return a;
            // Folding here keeps the result a constant, so a comparison can still bind it as a
            // plain 0 or 1.
            if (a.constant)
                return constantOf(VType::Boolean, !a.value.toBool());
            Expr e;
            e.type = VType::Boolean;
            e.condition = true;
            e.sql = "(NOT " + asCondition(a) + ")";
            e.params = a.params;
            return e;
        }
        case FormulaNode::Negate: {
            bool odd = false;
            Expr a = want(*pastRunOf(n, odd), VType::Number);
            if (!odd)
                return a;
            if (a.constant)
                return constantOf(VType::Number, -a.value.toDouble());
            // The scale stays as it was: a negated money column is still in ten-thousandths, and
            // compare can still match a constant to it.
            a.sql = "(-" + a.sql + ")";
            return a;
        }
        }
        fail(rerr::FormulaSyntax, n, "this part of the formula is not understood");
    }

    // Compiles an operand whose type is fixed in advance; the error points at the operand, not at
    // the operator around it.
    Expr want(const FormulaNode& n, VType type) {
        Expr e = compile(n);
        if (e.type != type)
            fail(rerr::FormulaType, n,
                 typeWord(type) + " is required here, not " + typeWord(e.type));
        return e;
    }

private:
    QStringList tables_;

    Expr field(const FormulaNode& n) {
        const auto ref = resolveField(n.table, n.field);
        if (!ref) {
            // A secret table has no canonical name, so it is reported in the same words as one
            // that does not exist.
            if (canonicalTable(n.table).isEmpty())
                fail(rerr::FormulaUnknownField, n,
                     "the table '" + n.table + "' in {" + n.table + "." + n.field +
                         "} does not exist");
            fail(rerr::FormulaUnknownField, n,
                 "the table '" + canonicalTable(n.table) + "' has no field '" + n.field + "'");
        }
        // An empty list lets through whatever the schema resolves. The comparison respects letter
        // case, so the list has to hold the schema's spelling.
        if (!tables_.isEmpty() && !tables_.contains(ref->table))
            fail(rerr::FormulaUnknownField, n,
                 "the table '" + ref->table + "' is not part of this report's data (it reads " +
                     tables_.join(", ") + ")");
        if (!named.contains(ref->table))
            named << ref->table;
        Expr e;
        e.sql = ref->sql();
        switch (ref->type) {
        case FieldType::Counter:
        case FieldType::Long:
        case FieldType::Whole:
        case FieldType::Number:
            e.type = VType::Number;
            break;
        case FieldType::Currency:
            e.type = VType::Number;
            // The column is only marked here and not divided, which leaves it to compare whether
            // the constant can be scaled instead.
            e.scale = data::Money::scale;
            break;
        case FieldType::Date:
            e.type = VType::Date;
            break;
        case FieldType::Time:
            e.type = VType::Time;
            break;
        case FieldType::YesNo:
            e.type = VType::Boolean;
            break;
        case FieldType::Text:
            e.type = VType::Text;
            break;
        }
        return e;
    }

    // Money columns are compared in their stored ten-thousandths when the
    // other side is a constant, so that an index on them still serves.
    static void unscale(Expr& e) {
        if (e.scale == 1)
            return;
        // The .0 makes SQLite divide as floating point: a stored 125000 gives 12.5, where integer
        // division would give 12.
        e.sql = "(" + e.sql + " / " + QString::number(e.scale) + ".0)";
        e.scale = 1;
    }

    static void matchScale(Expr& a, Expr& b) {
        // Two money columns compare directly in their stored form. With a constant on one side the
        // constant is scaled; otherwise, as with money against a plain number column, the money
        // side is divided.
        if (a.scale == b.scale)
            return;
        auto scaleConstant = [](Expr& c, qint64 scale) {
            // Against a money column the constant 12.5 is bound as 125000. Only the parameter
            // changes; sql remains a ?.
            const qint64 raw = data::Money::fromDouble(c.value.toDouble()).raw();
            c.params = {scale == data::Money::scale ? QVariant(raw)
                                                    : QVariant(c.value.toDouble() * double(scale))};
            c.scale = scale;
        };
        if (b.constant && b.scale == 1)
            scaleConstant(b, a.scale);
        else if (a.constant && a.scale == 1)
            scaleConstant(a, b.scale);
        else {
            unscale(a);
            unscale(b);
        }
    }

    Expr compare(const FormulaNode& n) {
        Expr a = compile(*n.args[0]);
        Expr b = compile(*n.args[1]);
        // A date and a string do not mix, although constants of both are held as text; the formula
        // has to convert one of them first.
        if (a.type != b.type)
            fail(rerr::FormulaType, *n.args[1],
                 typeWord(a.type) + " cannot be compared with " + typeWord(b.type));
        if (a.type == VType::Boolean && n.op != FormulaNode::Eq && n.op != FormulaNode::Ne)
            fail(rerr::FormulaType, n, "booleans can only be compared with = and <>");
        if (a.type == VType::Number)
            matchScale(a, b);
        // Indexed by n.op, so this order and that of the operator values in FormulaNode have to
        // stay in step.
        static const char* ops[] = {" = ", " <> ", " < ", " > ", " <= ", " >= "};
        Expr e;
        e.type = VType::Boolean;
        e.condition = true;
        // A condition compared with a stored yes/no: both as 0/1.
        auto truth = [](const Expr& x) {
            return x.condition ? "(CASE WHEN " + x.sql + " THEN 1 ELSE 0 END)" : x.sql;
        };
        // Two conditions, or two stored values, compare as they are. In {T.Paid} = ({T.Count} > 5)
        // only the right side is a condition, so it becomes (CASE WHEN (T.Count > ?) THEN 1 ELSE 0
        // END) and both sides are 0 or 1.
        const bool mixed = a.type == VType::Boolean && a.condition != b.condition;
        e.sql = "(" + (mixed ? truth(a) : a.sql) + ops[n.op] + (mixed ? truth(b) : b.sql) + ")";
        e.params = a.params + b.params;
        return e;
    }

    // The index of a slice: a whole number from 1 on when it is constant.
    Expr index(const FormulaNode& n) {
        Expr e = want(n, VType::Number);
        unscale(e);
        // Only a constant can be checked now; a position computed from columns goes into the SQL
        // unchecked.
        if (e.constant && (!isWhole(e.value.toDouble()) || e.value.toDouble() < 1))
            fail(rerr::FormulaType, n,
                 "a position in a string is a whole number from 1 on, not " + e.value.toString());
        return e;
    }

    Expr slice(const FormulaNode& n) {
        Expr base = compile(*n.args[0]);
        // Dates and times are sliced by the characters of their text form, which is how a formula
        // picks out the year with [1 to 4].
        if (base.type != VType::Text && base.type != VType::Date && base.type != VType::Time)
            fail(rerr::FormulaType, *n.args[0],
                 "a string is required here, not " + typeWord(base.type));
        Expr from = index(*n.args[1]);
        const bool range = n.args.size() > 2;
        // A single position counts as a range that ends where it starts, so the constant case
        // below returns one character.
        Expr to = range ? index(*n.args[2]) : from;
        if (base.constant && from.constant && to.constant) {
            // Positions count from 1 and mid from 0: "Hello"[2 to 4] is mid(1, 3), or "ell". A
            // range that ends before it starts gives an empty string.
            const int a = int(from.value.toDouble());
            const int b = int(to.value.toDouble());
            return constantOf(VType::Text,
                              b < a ? QString() : base.value.toString().mid(a - 1, b - a + 1));
        }
        Expr e;
        e.type = VType::Text;
        if (!range) {
            e.sql = "substr(" + base.sql + ", " + from.sql + ", 1)";
            e.params = base.params + from.params;
        } else if (from.constant && to.constant) {
            const qint64 a = qint64(from.value.toDouble());
            // [6 to 7] is bound as start 6 and length 2. The length stops at 0 because SQLite's
            // substr reads a negative one as characters before the start.
            const qint64 len = std::max<qint64>(0, qint64(to.value.toDouble()) - a + 1);
            e.sql = "substr(" + base.sql + ", ?, ?)";
            e.params = base.params;
            e.params << a << len;
        } else {
            e.sql = "substr(" + base.sql + ", " + from.sql + ", max(0, " + to.sql + " - " +
                    from.sql + " + 1))";
            // from.sql stands twice in the text, once as the start and once in the length, so its
            // parameters are listed twice as well, around those of to.
            e.params = base.params + from.params + to.params + from.params;
        }
        return e;
    }

    // True when n is ToNumber ({date field}[from to to]); field gets its column.
    bool isDatePart(const FormulaNode& n, int from, int to, QString& field) {
        // Each test guards the next, since the argument lists may be read only once the node's
        // kind and their size are known.
        if (n.kind != FormulaNode::Call || n.text.compare("ToNumber", Qt::CaseInsensitive) != 0 ||
            n.args.size() != 1)
            return false;
        const FormulaNode& s = *n.args[0];
        if (s.kind != FormulaNode::Slice || s.args.size() != 3)
            return false;
        const FormulaNode& f = *s.args[0];
        if (f.kind != FormulaNode::Field || s.args[1]->kind != FormulaNode::Number ||
            s.args[2]->kind != FormulaNode::Number)
            return false;
        if (s.args[1]->number != from || s.args[2]->number != to)
            return false;
        const auto ref = resolveField(f.table, f.field);
        if (!ref || ref->type != FieldType::Date)
            return false;
        // The first part finds field empty and fills it; later parts have to name the same column,
        // or a date pieced together from two columns would pass as one.
        if (!field.isEmpty() && field != ref->sql())
            return false;
        field = ref->sql();
        return true;
    }

    Expr call(const FormulaNode& n) {
        const QString name = n.text.toLower();
        if (name == "date" || name == "time")
            return dateOrTime(n, name == "date");
        if (name == "tonumber")
            return toNumber(n);
        fail(rerr::FormulaSyntax, n, "'" + n.text + "' is not a known function");
    }

    // Date (year, month, day) or Time (hour, minute, second).
    Expr dateOrTime(const FormulaNode& n, bool isDate) {
        if (n.args.size() != 3)
            fail(rerr::FormulaSyntax, n,
                 isDate ? "Date needs three numbers: year, month and day"
                        : "Time needs three numbers: hour, minute and second");
        // The date rebuilt from the characters of a stored date is that
        // date: compare the column itself, which its index serves.
        QString same;
        if (isDate && isDatePart(*n.args[0], 1, 4, same) && isDatePart(*n.args[1], 6, 7, same) &&
            isDatePart(*n.args[2], 9, 10, same)) {
            // Goes from the ToNumber call to its slice and on to the field. Compiling that node,
            // rather than using the text in same, also checks the table against the report's list
            // and records it in named.
            Expr e = compile(*n.args[0]->args[0]->args[0]);
            return e;
        }
        Expr parts[3];
        bool allConstant = true;
        for (int i = 0; i < 3; ++i) {
            // Each part is checked on its own, so a constant 1.5 is refused even when the other
            // parts come from columns.
            parts[i] = want(*n.args[size_t(i)], VType::Number);
            unscale(parts[i]);
            if (parts[i].constant && !isWhole(parts[i].value.toDouble()))
                fail(rerr::FormulaType, *n.args[size_t(i)], "a whole number is required here");
            allConstant = allConstant && parts[i].constant;
        }
        if (allConstant) {
            const int x = int(parts[0].value.toDouble());
            const int y = int(parts[1].value.toDouble());
            const int z = int(parts[2].value.toDouble());
            if (isDate) {
                const QDate d(x, y, z);
                // Years stay within four digits so that the yyyy-MM-dd text keeps its width, which
                // comparing dates as text depends on. QDate turns down days such as 30 February.
                if (x < 1 || x > 9999 || !d.isValid())
                    fail(rerr::FormulaType, n,
                         QString("Date (%1, %2, %3) is not a valid date").arg(x).arg(y).arg(z));
                return constantOf(VType::Date, d.toString("yyyy-MM-dd"));
            }
            const QTime t(x, y, z);
            if (!t.isValid())
                fail(rerr::FormulaType, n,
                     QString("Time (%1, %2, %3) is not a valid time").arg(x).arg(y).arg(z));
            return constantOf(VType::Time, t.toString("HH:mm:ss"));
        }
        Expr e;
        e.type = isDate ? VType::Date : VType::Time;
        // The zero padding gives the same form as the constants above: 2024, 3 and 5 print as
        // 2024-03-05, which sorts as text in date order.
        e.sql = QString(isDate ? "printf('%04d-%02d-%02d', " : "printf('%02d:%02d:%02d', ") +
                parts[0].sql + ", " + parts[1].sql + ", " + parts[2].sql + ")";
        e.params = parts[0].params + parts[1].params + parts[2].params;
        return e;
    }

    // ToNumber (value): a number, a boolean as 0 or 1, or a string read as a number.
    Expr toNumber(const FormulaNode& n) {
        if (n.args.size() != 1)
            fail(rerr::FormulaSyntax, n, "ToNumber needs one value");
        Expr a = compile(*n.args[0]);
        switch (a.type) {
        case VType::Number:
            // The division is written out here, so ToNumber of a money column gives the amount
            // itself and no longer the stored ten-thousandths.
            unscale(a);
            return a;
        case VType::Boolean: {
            // Only the type changes: a stored yes/no, a constant's parameter and a condition in
            // SQLite already have the value 0 or 1.
            a.type = VType::Number;
            return a;
        }
        case VType::Text: {
            if (a.constant) {
                bool ok = false;
                // Spaces around the digits are accepted, so " 42 " gives 42; an empty string is
                // refused.
                const double d = a.value.toString().trimmed().toDouble(&ok);
                if (!ok)
                    fail(rerr::FormulaType, *n.args[0],
                         "the string '" + a.value.toString() + "' is not a number");
                return constantOf(VType::Number, d);
            }
            Expr e;
            e.type = VType::Number;
            // Text from a column can't be checked in advance; SQLite's CAST reads the leading
            // number and gives 0 where there is none.
            e.sql = "CAST(" + a.sql + " AS REAL)";
            e.params = a.params;
            return e;
        }
        default:
            fail(rerr::FormulaType, *n.args[0],
                 "a string or a number is required here, not " + typeWord(a.type));
        }
    }
};

} // namespace

FormulaCompiler::FormulaCompiler(QStringList tables) : tables_(std::move(tables)) {}

CompiledFormula FormulaCompiler::compile(const QString& formula) const {
    // A blank formula is no error: it returns an empty result, with no SQL, parameters or tables.
    if (formula.trimmed().isEmpty())
        return {};
    FormulaTree tree = FormulaParser::parse(formula);
    return compile(*tree);
}

CompiledFormula FormulaCompiler::compile(const FormulaNode& tree) const {
    Compiler c(tables_);
    Expr e = c.compile(tree);
    // The check comes after the whole walk, so a fault inside the formula is reported before a
    // wrong overall type.
    if (e.type != VType::Boolean)
        fail(rerr::FormulaType, tree,
             "a selection formula must be a condition that is true or false, not " +
                 typeWord(e.type));
    CompiledFormula out;
    // A formula that is just {T.Paid} is accepted and becomes (T.Paid <> 0).
    out.sql = asCondition(e);
    // Measured on the final text, including what asCondition adds, because one formula level can
    // cost several levels of SQL.
    if (sqlNesting(out.sql) > maxSqlNesting)
        throw ReportError(rerr::FormulaSyntax,
                          "Error in formula at character 1: the formula is nested too deeply for "
                          "the database; write it with fewer levels of parentheses and not");
    out.params = e.params;
    out.tables = c.named;
    return out;
}

} // namespace dalvoria::reports
