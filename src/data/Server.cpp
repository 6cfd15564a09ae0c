/*
 * Lets SQL and parameters written for the SQLite file run against a PostgreSQL server, and finds,
 * opens and sets up the database there. The address comes from a URL or from a data directory's
 * settings file, is parsed by libpq, and feeds openServerConnection, which checks the release and
 * fixes the session settings. Statements pass through the rewriter, parameters through
 * serverParams, and driver failures through serverError, which turns them into DbError. The
 * rewriter and serverSchemaStatements depend on each other: folded comparisons call dalvoria_fold,
 * which the schema statements create, and the indexes are built on the same expression.
 */
#include "Server.h"

#include "Schema.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlQuery>
#include <QTime>
#include <libpq-fe.h>

namespace dalvoria::data {

namespace {

// Absolute, so that a message makes sense without knowing the working directory, and with the
// platform's own separators.
QString nativePath(const QString& p) {
    return QDir::toNativeSeparators(QFileInfo(p).absoluteFilePath());
}

// Quotes a value for a libpq keyword=value string, where a backslash escapes. Backslashes are
// doubled first; in the other order the backslash put before a quote would itself be doubled, and
// the quote would end the value. O'Neil becomes 'O\'Neil'.
QString quoted(const QString& value) {
    QString v = value;
    v.replace('\\', "\\\\").replace('\'', "\\'");
    return "'" + v + "'";
}

// --- the statement rewriter -------------------------------------------------

struct Token {
    // Word covers keywords, names and numbers alike, dots included, so main.x or 1.5 is one token.
    // Name is a double-quoted identifier and Text a string literal. Done marks text that a rewrite
    // has produced: the passes that look for words and brackets go past it.
    enum Kind { Space, Word, Text, Name, Param, Open, Close, Comma, Op, Other, Done } kind;
    QString text;
};

// Splits a statement without losing a character: the token texts joined in order give the input
// back, so whatever the rewriter does not touch stays as written. Characters without a kind of
// their own, such as * or -, come out one at a time as Other.
std::vector<Token> tokenize(const QString& sql) {
    std::vector<Token> out;
    const int n = int(sql.size());
    int i = 0;
    auto isWordChar = [](QChar c) {
        return c.isLetterOrNumber() || c == '_' || c == '$' || c == '.';
    };
    while (i < n) {
        const QChar c = sql[i];
        int j = i + 1;
        Token::Kind k = Token::Other;
        if (c.isSpace()) {
            while (j < n && sql[j].isSpace())
                ++j;
            k = Token::Space;
        } else if (c == '\'' || c == '"') {
            // Quotes are doubled inside; the token runs to the closing one.
            while (j < n) {
                // A doubled quote belongs to the text, so 'it''s' is one token, and a ? or a
                // keyword inside quotes is not taken for a real one. Without a closing quote the
                // token runs to the end of the statement.
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                ++j;
            }
            k = c == '\'' ? Token::Text : Token::Name;
        } else if (isWordChar(c)) {
            while (j < n && isWordChar(sql[j]))
                ++j;
            k = Token::Word;
        } else if (c == '?') {
            k = Token::Param;
        } else if (c == '(') {
            k = Token::Open;
        } else if (c == ')') {
            k = Token::Close;
        } else if (c == ',') {
            k = Token::Comma;
        } else if (QStringLiteral("<>=!|").contains(c)) {
            // Taken as a run, so that <= and || are single tokens.
            while (j < n && QStringLiteral("<>=!|").contains(sql[j]))
                ++j;
            k = Token::Op;
        }
        out.push_back({k, sql.mid(i, j - i)});
        i = j;
    }
    return out;
}

// Matches a whole token without regard to case. Quoted text has another kind, so a column written
// as "order" is not mistaken for the keyword.
bool is(const Token& t, const char* word) {
    return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// || is an Op too, but it joins text. Counting it as a comparison would fold an operand that no
// case-blind test asked for.
bool isComparison(const Token& t) {
    static const QStringList ops{"=", "==", "<", ">", "<=", ">=", "<>", "!="};
    return t.kind == Token::Op && ops.contains(t.text);
}

// Holds the statement as a token list that the passes edit in place. Each insertion or removal
// shifts the indexes behind it, so a change here must either work from the back towards the front
// or adjust its positions after an edit.
class Rewriter {
public:
    explicit Rewriter(const QString& sql) : t_(tokenize(sql)) {}

    // Three passes, then the tokens are joined: case folding, replacement of single constructs,
    // and the placing of empty values in each ORDER BY. The statement is not parsed; a rewrite
    // applies wherever its token pattern appears, subqueries included.
    QString run() {
        // The search restarts after each fold because the positions have changed. It ends because
        // each fold removes a COLLATE NOCASE, and the COLLATE "C" put in its place is a Done
        // token, which is() does not match.
        for (bool found = true; found;) {
            found = false;
            for (size_t i = 0; i + 2 < t_.size() && !found; ++i)
                if (is(t_[i], "COLLATE") && is(t_[i + 2], "NOCASE")) {
                    foldAround(i);
                    found = true;
                }
        }
        // The size is read anew at each step, since word() may erase tokens behind i.
        for (size_t i = 0; i < t_.size(); ++i)
            word(i);
        for (size_t i = 0; i < t_.size(); ++i)
            if (is(t_[i], "ORDER") && i + 2 < t_.size() && is(t_[i + 2], "BY"))
                orderBy(i + 3);
        QString out;
        for (const Token& t : t_)
            out += t.text;
        // This goes at the very end of the text, so an INSERT OR IGNORE has to be passed in
        // without a trailing semicolon or a RETURNING clause.
        if (ignoreDuplicates_)
            out += " ON CONFLICT DO NOTHING";
        return out;
    }

private:
    std::vector<Token> t_;
    // Set by word() when it removes OR IGNORE, as the server's counterpart stands at the end of
    // the statement and not after INSERT.
    bool ignoreDuplicates_ = false;

    // The solid token itself is at the result minus 1. With only space before i the result is 0,
    // which has to be ruled out before subtracting, as size_t would wrap round.
    size_t prevSolid(size_t i) const {
        while (i > 0 && t_[i - 1].kind == Token::Space)
            --i;
        return i; // the index after the previous solid token
    }
    // Gives the size of the list when only space is left, so the result needs a bounds check
    // before it is used as an index.
    size_t nextSolid(size_t i) const {
        while (i < t_.size() && t_[i].kind == Token::Space)
            ++i;
        return i;
    }
    // The operand that ends just before end: [start, end).
    size_t operandStart(size_t end) const {
        if (end == 0)
            return 0;
        // An operand is one token, or one bracket group with the function name directly before it.
        // In a || b COLLATE NOCASE only b is taken; in trim(a) COLLATE NOCASE the walk goes from
        // the closing bracket back to its partner and then takes in trim. Counting depth keeps
        // nested calls whole.
        size_t s = end - 1;
        if (t_[s].kind == Token::Close) {
            int depth = 0;
            for (;; --s) {
                if (t_[s].kind == Token::Close)
                    ++depth;
                else if (t_[s].kind == Token::Open && --depth == 0)
                    break;
                if (s == 0)
                    return 0;
            }
            if (s > 0 && t_[s - 1].kind == Token::Word)
                --s; // a function's name
        }
        return s;
    }
    // The operand that starts at start: [start, end).
    size_t operandEnd(size_t start) const {
        size_t e = start;
        if (e >= t_.size())
            return e;
        // The counterpart of operandStart(): a name followed directly by a bracket is a call and
        // is taken together with its arguments.
        if (t_[e].kind == Token::Word && e + 1 < t_.size() && t_[e + 1].kind == Token::Open)
            ++e;
        if (t_[e].kind == Token::Open) {
            int depth = 0;
            for (; e < t_.size(); ++e) {
                if (t_[e].kind == Token::Open)
                    ++depth;
                else if (t_[e].kind == Token::Close && --depth == 0)
                    break;
            }
        }
        // An unclosed bracket leaves e at the end of the list; the clamp keeps the range inside
        // it.
        return std::min(e + 1, t_.size());
    }
    // Joins [start, end) into one token, so the list shrinks by end - start - 1 and indexes beyond
    // start no longer fit.
    void fold(size_t start, size_t end) {
        QString inner;
        for (size_t k = start; k < end; ++k)
            inner += t_[k].text;
        t_.erase(t_.begin() + long(start), t_.begin() + long(end));
        t_.insert(t_.begin() + long(start), {Token::Done, "dalvoria_fold(" + inner + ")"});
    }

    // "a COLLATE NOCASE" compares and orders a without regard to case: on the
    // server both sides of a comparison are folded and compared by code
    // point, as the file's collation does.
    void foldAround(size_t collate) {
        // In Name = ? COLLATE NOCASE the tokens Name, = and ? are at 0, 2 and 4, COLLATE at 6 and
        // NOCASE at 8. lhsEnd is 5 and lhsStart 4, so 5 to 8 become COLLATE "C" and 4 becomes
        // dalvoria_fold(?). The operator at 2 then leads to Name at 0, giving dalvoria_fold(Name)
        // = dalvoria_fold(?) COLLATE "C".
        const size_t nocase = collate + 2;
        const size_t lhsEnd = prevSolid(collate);
        const size_t lhsStart = operandStart(lhsEnd);
        const size_t after = nextSolid(nocase + 1);
        if (after < t_.size() && isComparison(t_[after])) {
            const size_t rhsStart = nextSolid(after + 1);
            // The right side is folded first because it lies behind all that is edited next, so
            // lhsStart, lhsEnd and nocase stay valid.
            fold(rhsStart, operandEnd(rhsStart));
        }
        t_.erase(t_.begin() + long(lhsEnd), t_.begin() + long(nocase + 1));
        t_.insert(t_.begin() + long(lhsEnd), {Token::Done, " COLLATE \"C\""});
        fold(lhsStart, lhsEnd);
        // The clause may stand on the right operand, as in a = b COLLATE NOCASE; then the operand
        // before the operator is folded as well. With one side folded, folded text would be
        // compared with unfolded text.
        const size_t opEnd = prevSolid(lhsStart);
        if (opEnd > 0 && isComparison(t_[opEnd - 1])) {
            const size_t otherEnd = prevSolid(opEnd - 1);
            fold(operandStart(otherEnd), otherEnd);
        }
    }

    // Replaces the construct that begins at token i, or leaves it alone. Tokens behind i may be
    // erased but none before it, which lets run() keep counting upwards. The branches exclude each
    // other, so their order matters only where two conditions could match the same word.
    void word(size_t i) {
        Token& t = t_[i];
        if (t.kind == Token::Param) {
            // A bare parameter tested for NULL has no type the server could
            // infer.
            const size_t n = nextSolid(i + 1);
            if (n < t_.size() && is(t_[n], "IS"))
                t.text = "CAST(? AS text)";
            return;
        }
        if (t.kind != Token::Word)
            return;
        // The bracket must follow without a space. With one argument max and min are aggregates
        // and stay as they are; max(a, b) becomes greatest(a, b).
        const bool call = i + 1 < t_.size() && t_[i + 1].kind == Token::Open;
        if (is(t, "ifnull"))
            t.text = "coalesce";
        else if (call && (is(t, "max") || is(t, "min")) && arguments(i + 1).size() > 1)
            t.text = is(t, "max") ? "greatest" : "least"; // the scalar forms
        else if (call && is(t, "printf"))
            printf(i);
        else if (is(t, "REAL") && i >= 2 && is(t_[prevSolid(i) - 1], "AS"))
            t.text = "DOUBLE PRECISION";
        else if (is(t, "LIKE"))
            t.text = "ILIKE";
        else if (t.text.startsWith("main.", Qt::CaseInsensitive))
            t.text = "public." + t.text.mid(5);
        else if (t.text.startsWith("arc.", Qt::CaseInsensitive))
            t.text = QString(archiveSchema) + "." + t.text.mid(4);
        else if (is(t, "IS")) {
            // SQLite's IS compares any two values and treats two nulls as equal, while the
            // server's IS does not accept a parameter on its right. So a IS ? becomes a IS NOT
            // DISTINCT FROM ?, and a IS NOT ? becomes a IS DISTINCT FROM ?, with the NOT erased
            // because the new words already carry it. IS NULL has no parameter and is left alone.
            size_t n = nextSolid(i + 1);
            const bool negated = n < t_.size() && is(t_[n], "NOT");
            if (negated)
                n = nextSolid(n + 1);
            if (n < t_.size() && t_[n].kind == Token::Param) {
                t.text = negated ? "IS DISTINCT FROM" : "IS NOT DISTINCT FROM";
                if (negated)
                    t_.erase(t_.begin() + long(i) + 1, t_.begin() + long(nextSolid(i + 1)) + 1);
            }
        } else if (is(t, "INSERT")) {
            // Cuts from the space after INSERT up to and including IGNORE, so the space before
            // INTO remains as the separator.
            const size_t o = nextSolid(i + 1);
            const size_t g = o < t_.size() ? nextSolid(o + 1) : o;
            if (o < t_.size() && is(t_[o], "OR") && g < t_.size() && is(t_[g], "IGNORE")) {
                t_.erase(t_.begin() + long(i) + 1, t_.begin() + long(g) + 1);
                ignoreDuplicates_ = true;
            }
        }
    }

    // The argument token ranges of the call whose "(" is at open.
    std::vector<std::pair<size_t, size_t>> arguments(size_t open) const {
        // Splits at commas of depth 1, so f(a, g(b, c)) gives two ranges. The ranges keep their
        // surrounding space, and an empty pair of brackets gives one empty range rather than none.
        std::vector<std::pair<size_t, size_t>> out;
        int depth = 0;
        size_t start = open + 1;
        for (size_t k = open; k < t_.size(); ++k) {
            if (t_[k].kind == Token::Open) {
                ++depth;
            } else if (t_[k].kind == Token::Close && --depth == 0) {
                out.push_back({start, k});
                break;
            } else if (t_[k].kind == Token::Comma && depth == 1) {
                out.push_back({start, k});
                start = k + 1;
            }
        }
        return out;
    }
    QString textOf(std::pair<size_t, size_t> r) const {
        QString s;
        for (size_t k = r.first; k < r.second; ++k)
            s += t_[k].text;
        return s.trimmed();
    }

    // printf with a literal format of %d, %0Nd and %s, as our SQL uses it.
    void printf(size_t at) {
        // The token list is not touched until the whole format has been read, so each early return
        // leaves the call as it was. printf('%04d-%s', a, b) becomes (lpad(CAST(CAST(a AS BIGINT)
        // AS TEXT), 4, '0') || '-' || CAST(b AS TEXT)).
        const auto args = arguments(at + 1);
        if (args.empty() || args.size() < 1)
            return;
        const QString format = textOf(args[0]);
        if (!format.startsWith('\'') || !format.endsWith('\''))
            return;
        // Doubled quotes are made single so that the format is read character by character;
        // flush() doubles them again when it writes a literal piece.
        const QString f = format.mid(1, format.size() - 2).replace("''", "'");
        QStringList pieces;
        QString literal;
        // Argument 0 is the format itself, so the values start at 1.
        size_t next = 1;
        auto flush = [&] {
            if (!literal.isEmpty())
                pieces << "'" + QString(literal).replace('\'', "''") + "'";
            literal.clear();
        };
        for (int k = 0; k < f.size(); ++k) {
            if (f[k] != '%' || k + 1 >= f.size()) {
                literal += f[k];
                continue;
            }
            if (f[k + 1] == '%') {
                literal += '%';
                ++k;
                continue;
            }
            int e = k + 1;
            const bool zero = f[e] == '0';
            while (e < f.size() && f[e].isDigit())
                ++e;
            const int width = f.mid(k + 1, e - k - 1).toInt();
            // Also reached when the format asks for more values than the call has.
            if (e >= f.size() || (f[e] != 'd' && f[e] != 's') || next >= args.size())
                return; // not a form we write: left as it is
            flush();
            const QString arg = textOf(args[next++]);
            QString piece = f[e] == 'd' ? "CAST(CAST(" + arg + " AS BIGINT) AS TEXT)"
                                        : "CAST(" + arg + " AS TEXT)";
            if (width > 0)
                piece = QString("lpad(%1, %2, '%3')").arg(piece).arg(width).arg(zero ? '0' : ' ');
            pieces << piece;
            k = e;
        }
        flush();
        // The second index of the last range is the closing bracket, so the erase takes the whole
        // argument list and the name's token receives the result. The outer brackets keep the ||
        // chain one value next to another operator.
        const size_t close = args.back().second;
        t_.erase(t_.begin() + long(at) + 1, t_.begin() + long(close) + 1);
        t_[at] = {Token::Done,
                  "(" + (pieces.isEmpty() ? QString("''") : pieces.join(" || ")) + ")"};
    }

    // The one table the statement reads, when its outermost FROM names a
    // table of ours and nothing else (no join, no second table, no union):
    // then its columns hold what the table holds, nulls only where a field
    // may be empty.
    const TableDef* onlyTable() const {
        // In doubt the answer is nullptr: for an alias, a comma, a GROUP BY, a view, or a UNION or
        // JOIN at any depth. orderBy() then writes its NULLS clause, which can cost speed but
        // keeps the order.
        const TableDef* found = nullptr;
        int depth = 0;
        for (size_t k = 0; k < t_.size(); ++k) {
            const Token& t = t_[k];
            if (t.kind == Token::Open)
                ++depth;
            else if (t.kind == Token::Close)
                --depth;
            else if (is(t, "UNION") || is(t, "JOIN"))
                return nullptr;
            else if (depth == 0 && is(t, "FROM")) {
                if (found)
                    return nullptr;
                const size_t name = nextSolid(k + 1);
                if (name >= t_.size() || t_[name].kind != Token::Word)
                    return nullptr;
                // The qualifier is cut off, so the live and the archive copy of a table find the
                // same definition.
                found = Schema::instance().table(t_[name].text.section('.', -1));
                const size_t after = nextSolid(name + 1);
                if (!found || (after < t_.size() && !is(t_[after], "WHERE") &&
                               !is(t_[after], "ORDER") && !is(t_[after], "LIMIT")))
                    return nullptr;
            }
        }
        return found;
    }

    // Whether the ORDER BY item [from, to) is the key of table: never empty,
    // and its index is in the server's default order.
    bool isKey(const TableDef* table, size_t from, size_t to) const {
        if (!table)
            return false;
        // With a trailing ASC or DESC set aside, exactly one word may remain. An expression or a
        // folded operand is therefore not the key, even when it contains the key column.
        const size_t first = nextSolid(from);
        size_t last = prevSolid(to);
        if (last > first && (is(t_[last - 1], "ASC") || is(t_[last - 1], "DESC")))
            last = prevSolid(last - 1);
        return last == first + 1 && t_[first].kind == Token::Word &&
               t_[first].text.section('.', -1).compare(table->keyColumn(), Qt::CaseInsensitive) ==
                   0;
    }

    // The file sorts empty values first in either direction's start; the
    // server sorts them last unless told. The key of the one table read is
    // left as it is: never empty, and its primary key index is in the
    // server's default order, so told, the server could walk it in neither
    // direction and would sort the whole table to find one record. (The
    // other indexes are built with empty values first, as the order asks.)
    void orderBy(size_t i) {
        int depth = 0;
        size_t itemEnd = i;
        // Only the outermost ORDER BY sorts the one table's own rows.
        int opened = 0;
        // More brackets opened than closed before i means that this ORDER BY is inside a subquery,
        // whose rows are not those of the outermost FROM.
        for (size_t k = 0; k < i; ++k)
            opened += t_[k].kind == Token::Open ? 1 : t_[k].kind == Token::Close ? -1 : 0;
        const TableDef* table = opened == 0 ? onlyTable() : nullptr;
        // Returns how many tokens it inserted, so that the caller can step over them. An item that
        // already has a NULLS clause is left alone. The clause goes before any trailing space:
        // Name DESC LIMIT 1 becomes Name DESC NULLS LAST LIMIT 1.
        auto finishItem = [&](size_t end) {
            size_t last = prevSolid(end);
            if (last == 0)
                return size_t(0);
            for (size_t k = i; k < end; ++k)
                if (is(t_[k], "NULLS"))
                    return size_t(0);
            if (isKey(table, i, end))
                return size_t(0);
            const bool desc = is(t_[last - 1], "DESC");
            t_.insert(t_.begin() + long(last),
                      {Token::Done, desc ? " NULLS LAST" : " NULLS FIRST"});
            return size_t(1);
        };
        // The clause ends at a closing bracket that was not opened within it, or at a word that
        // may follow ORDER BY. Commas inside a call such as coalesce(a, b) are at depth 1 and do
        // not separate items.
        for (itemEnd = i; itemEnd < t_.size(); ++itemEnd) {
            const Token& t = t_[itemEnd];
            if (t.kind == Token::Open)
                ++depth;
            else if (t.kind == Token::Close && depth-- == 0)
                break;
            else if (depth == 0 && (is(t, "LIMIT") || is(t, "OFFSET") || is(t, "FOR") ||
                                    is(t, "UNION") || t.text == ";"))
                break;
            else if (depth == 0 && t.kind == Token::Comma) {
                // An insertion pushes the comma one place on. Without adding the result, the loop
                // would meet the same comma again. i then moves to the next item, and finishItem
                // sees that because it captures i by reference.
                itemEnd += finishItem(itemEnd);
                i = itemEnd + 1;
            }
        }
        // The last item has no comma behind it and is finished here.
        finishItem(itemEnd);
    }
};

// Server messages can run over several lines; the first one is short enough to stand inside a
// sentence.
QString firstLine(QString s) {
    s = s.trimmed();
    const int nl = s.indexOf('\n');
    return nl < 0 ? s : s.left(nl).trimmed();
}

} // namespace

namespace {

// The server's columns; an archive table's counter is copied, never drawn.
ColumnDialect serverDialect(bool archive) {
    // BY DEFAULT lets an insert bring its own counter value and draws one when none is given. An
    // archive row has to bring its key. In the checks, %1 is the field and %2 its width.
    return {"BIGINT",
            "DOUBLE PRECISION",
            "TEXT",
            archive ? " PRIMARY KEY" : " GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY",
            " CHECK (char_length(%1) <= %2)",
            " NOT NULL DEFAULT 0 CHECK (%1 IN (0, 1))"};
}

} // namespace

// Live and archive dialects differ in the counter clause alone, so either gives the same type.
QString serverType(FieldType t) {
    return columnType(t, serverDialect(false));
}

// Names host, port and database but not the other options, as the result goes into messages shown
// to users.
QString ServerAddress::describe() const {
    QString where = host.isEmpty() ? QString("the local socket") : host;
    if (!port.isEmpty())
        where += ":" + port;
    QString s = "the PostgreSQL server at " + where;
    if (!database.isEmpty())
        s += " (database \"" + database + "\")";
    return s;
}

// libpq itself reads the URL, so what is accepted here is what it can connect with. Port, database
// and user get fields of their own; the other settings, host included, are kept as quoted
// keyword=value options that openServerConnection() passes on.
ServerAddress ServerAddress::parse(const QString& url) {
    const QByteArray utf8 = url.trimmed().toUtf8();
    if (utf8.isEmpty())
        throw DbError(err::CannotOpenFile, "No PostgreSQL server was named: give its URL, as "
                                           "postgresql://HOST/DATABASE.");
    char* why = nullptr;
    PQconninfoOption* opts = PQconninfoParse(utf8.constData(), &why);
    if (!opts) {
        const QString reason = why ? firstLine(QString::fromUtf8(why)) : QString("not understood");
        PQfreemem(why);
        // The text may hold a password: only libpq's reason is shown.
        throw DbError(err::CannotOpenFile,
                      "The PostgreSQL server URL cannot be used: " + reason + ".");
    }
    ServerAddress a;
    bool password = false;
    bool semicolon = false;
    for (PQconninfoOption* o = opts; o->keyword; ++o) {
        // The list holds the keywords libpq knows; those the URL does not set have no value.
        if (!o->val)
            continue;
        const QString key = QString::fromUtf8(o->keyword);
        const QString value = QString::fromUtf8(o->val);
        // Problems are noted here and thrown after the loop, so that the option list is freed
        // first.
        if (key == "password") {
            password = true;
            continue;
        }
        // Qt's connect options treat a semicolon as a separator, so a value holding one would be
        // cut in two.
        if (value.contains(';'))
            semicolon = true;
        // a.host is for describing the server: the first of host and hostaddr found is kept. Both
        // still go into the options, which decide where the connection is made.
        if (key == "host" || key == "hostaddr")
            a.host = a.host.isEmpty() ? value : a.host;
        if (key == "port")
            a.port = value;
        else if (key == "dbname")
            a.database = value;
        else if (key == "user")
            a.user = value;
        if (key != "port" && key != "dbname" && key != "user" && key != "host")
            a.options << key + "=" + quoted(value);
        else if (key == "host")
            a.options << "host=" + quoted(value);
    }
    PQconninfoFree(opts);
    if (password)
        throw DbError(err::CannotOpenFile,
                      "The PostgreSQL server URL holds a password. Leave it out: put the password "
                      "in ~/.pgpass (or PGPASSWORD) of each user instead, so that it is never "
                      "stored in Dalvoria's files.");
    if (semicolon)
        throw DbError(err::CannotOpenFile,
                      "The PostgreSQL server URL cannot be used: a value in it holds a \";\".");
    a.url = url.trimmed();
    return a;
}

// No settings file gives nullopt. A file that exists but cannot be used throws instead, so a
// broken setting is not mistaken for a directory without a server.
std::optional<ServerAddress> serverOfDataDirectory(const QString& dir) {
    const QString ini = QDir(dir).filePath(serverSettingsFileName);
    if (!QFileInfo::exists(ini))
        return std::nullopt;
    // Opened once by hand to get the reason for a failure into the message; QSettings reports no
    // more than a status.
    QFile probe(ini);
    if (!probe.open(QIODevice::ReadOnly))
        throw DbError(err::CannotOpenFile,
                      QString("Cannot read '%1': %2").arg(nativePath(ini), probe.errorString()));
    probe.close();
    QSettings s(ini, QSettings::IniFormat);
    const QString url = s.value("database/url").toString();
    if (s.status() != QSettings::NoError || url.trimmed().isEmpty())
        throw DbError(err::CannotOpenFile,
                      QString("'%1' names no server: it needs a line url=postgresql://... under "
                              "[database].")
                          .arg(nativePath(ini)));
    // The error keeps its number and gains the path of the file that holds the URL.
    try {
        return ServerAddress::parse(url);
    } catch (const DbError& e) {
        throw DbError(e.number(), QString("'%1': %2").arg(nativePath(ini), e.description()));
    }
}

// An existing file is refused rather than replaced, so a directory already tied to a server keeps
// its address. The URL is written as it was given to parse(), which rejects one with a password.
void writeServerSettings(const QString& dir, const ServerAddress& server) {
    const QString ini = QDir(dir).filePath(serverSettingsFileName);
    if (QFileInfo::exists(ini))
        throw DbError(err::FileExists,
                      QString("'%1' already exists; nothing was changed.").arg(nativePath(ini)));
    QByteArray text = "; The database of this data directory is on a PostgreSQL server.\n"
                      "; The password comes from ~/.pgpass or PGPASSWORD, never from here.\n"
                      "[database]\nurl=";
    text += server.url.toUtf8() + "\n";
    if (const auto failed = writeWholeFile(ini, text))
        throw DbError(failed->diskFull ? err::DiskFull : err::CannotOpenFile,
                      QString("Cannot write '%1': %2.").arg(nativePath(ini), failed->why));
}

// Expects the number from server_version_num; 0 or less means that none was obtained. For display,
// 150004 gives 150004 / 10000 = 15 and 150004 % 10000 = 4, shown as 15.4.
void requireSupportedRelease(const ServerAddress& server, int release) {
    if (release >= oldestServerVersion)
        return;
    const QString needed = QString("Dalvoria needs release %1 or newer. Nothing was written.")
                               .arg(oldestServerVersion / 10000);
    if (release <= 0)
        throw DbError(err::CannotOpenFile,
                      QString("%1 did not say which PostgreSQL release it runs; %2")
                          .arg(server.describe(), needed));
    // From release 10 the number is major * 10000 + minor; before, it held
    // three parts of two digits each (9.6.24 is 90624).
    const QString shown =
        release >= 100000
            ? QString("%1.%2").arg(release / 10000).arg(release % 10000)
            : QString("%1.%2.%3").arg(release / 10000).arg(release / 100 % 100).arg(release % 100);
    throw DbError(err::CannotOpenFile,
                  QString("%1 runs PostgreSQL %2; %3").arg(server.describe(), shown, needed));
}

void openServerConnection(QSqlDatabase& db, const ServerAddress& server) {
    // Everything reaches the driver through the option string; host is already among
    // server.options, and the other three are added here.
    QStringList opts = server.options;
    if (!server.port.isEmpty())
        opts << "port=" + quoted(server.port);
    if (!server.database.isEmpty())
        opts << "dbname=" + quoted(server.database);
    if (!server.user.isEmpty())
        opts << "user=" + quoted(server.user);
    // A setting named in the URL is left to the URL. Adding ours behind it would override it,
    // since libpq takes the last value of a repeated keyword.
    if (!server.url.contains("connect_timeout"))
        opts << "connect_timeout=10";
    if (!server.url.contains("application_name"))
        opts << "application_name=dalvoria";
    db.setConnectOptions(opts.join(' '));
    if (!db.open()) {
        const QString text = db.lastError().databaseText().isEmpty()
                                 ? db.lastError().text()
                                 : db.lastError().databaseText();
        const QString lower = text.toLower();
        const QString user =
            server.user.isEmpty() ? QString("your login") : "\"" + server.user + "\"";
        // The cause is told from the wording of the message. Text that matches none of these
        // cases, such as a message in another language, ends in the general one below, which
        // quotes its first line.
        if (lower.contains("password authentication failed") ||
            lower.contains("no password supplied") || lower.contains("authentication failed"))
            throw DbError(err::CannotOpenFile,
                          QString("%1 refused the login of %2: the password is wrong or missing. "
                                  "Put it in ~/.pgpass (or PGPASSWORD); it is never read from "
                                  "dalvoria.ini. Nothing was written.")
                              .arg(server.describe(), user));
        if (lower.contains("does not exist") && lower.contains("database"))
            throw DbError(
                err::CannotOpenFile,
                QString("%1 has no such database. Nothing was written.").arg(server.describe()));
        if (lower.contains("role") && lower.contains("does not exist"))
            throw DbError(err::CannotOpenFile,
                          QString("%1 does not know the user %2. Nothing was written.")
                              .arg(server.describe(), user));
        throw DbError(err::CannotOpenFile, QString("Cannot reach %1 (%2). Nothing was written.")
                                               .arg(server.describe(), firstLine(text)));
    }
    // If the query fails, release stays 0 and requireSupportedRelease() reports that the server
    // did not say. The connection is closed before that error goes on to the caller.
    QSqlQuery q(db);
    int release = 0;
    if (q.exec("SHOW server_version_num") && q.next())
        release = q.value(0).toInt();
    q.finish();
    try {
        requireSupportedRelease(server, release);
    } catch (const DbError&) {
        db.close();
        throw;
    }
    // Our statements and the stored encodings assume these on every
    // connection.
    for (const char* sql :
         {"SET client_encoding = 'UTF8'", "SET search_path = public",
          "SET standard_conforming_strings = on", "SET client_min_messages = warning"})
        if (!q.exec(sql))
            throw serverError(q.lastError(), server.describe());
}

QString serverSql(const QString& sql) {
    return Rewriter(sql).run();
}

// Gives values the form the schema stores: true as 1, dates as YYYY-MM-DD text and times as
// HH:mm:ss text. Other types pass through unchanged, and the order is kept, as the parameters are
// matched by position.
QVariantList serverParams(const QVariantList& params) {
    QVariantList out;
    out.reserve(params.size());
    for (const QVariant& v : params) {
        switch (v.typeId()) {
        case QMetaType::Bool:
            out << QVariant(v.toBool() ? qint64(1) : qint64(0));
            break;
        case QMetaType::QDate:
            out << QVariant(v.toDate().toString(Qt::ISODate));
            break;
        case QMetaType::QTime:
            out << QVariant(v.toTime().toString("HH:mm:ss"));
            break;
        default:
            out << v;
        }
    }
    return out;
}

// Sorts failures by SQLSTATE, exact codes before their class: 42P01 is a missing table, while the
// rest of class 42 counts as a syntax error. Moving a class test up would hide the codes below it.
DbError serverError(const QSqlError& e, const QString& where) {
    const QString state = e.nativeErrorCode();
    const QString text = firstLine(e.databaseText().isEmpty() ? e.text() : e.databaseText());
    const QString cls = state.left(2);
    if (state == "23502")
        return DbError(err::RequiredFieldEmpty, text);
    if (state == "23514" || state == "22001" || cls == "22")
        return DbError(err::ValueCannotBeStored, text);
    if (state == "23505")
        return DbError(err::DuplicateKey, text);
    if (state == "42P01")
        return DbError(err::NoSuchTable, text);
    if (cls == "42")
        return DbError(err::SyntaxError, text);
    // Serialization failure, deadlock, lock not available and cancelled statement can succeed on
    // another try. The test has to stay above the one for class 57, which would report 57014 as a
    // lost connection.
    if (state == "40001" || state == "40P01" || state == "55P03" || state == "57014")
        return DbError(
            err::InUse,
            QString("%1 is busy with another user's change; try again in a moment.").arg(where));
    if (state == "53100")
        return DbError(err::DiskFull,
                       QString("The disk of %1 is full. Nothing was saved.").arg(where));
    const QString lower = text.toLower();
    // Without an SQLSTATE there is only the text to go by.
    if (cls == "08" || cls == "57" ||
        (state.isEmpty() && (lower.contains("connection") || lower.contains("server closed"))))
        return lostConnectionError(where, text);
    if (cls == "58")
        return DbError(err::DiskError, QString("%1 reported a disk error (%2).").arg(where, text));
    return DbError(err::GeneralFailure, text);
}

// Stricter than the class test in serverError(): of class 57 only the three shutdown states count.
bool isLostConnection(const QSqlError& e) {
    const QString state = e.nativeErrorCode();
    if (state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03")
        return true;
    // Once the server has given a state, the text is not searched, so an ordinary error that
    // happens to quote one of the phrases below is not taken for a lost connection.
    if (!state.isEmpty())
        return false;
    const QString lower = (e.databaseText() + " " + e.driverText()).toLower();
    for (const char* words :
         {"server closed the connection", "no connection to the server", "terminating connection",
          "could not send data to server", "could not receive data from server",
          "connection not open", "ssl syscall error", "lost synchronization with server"})
        if (lower.contains(QLatin1String(words)))
            return true;
    return false;
}

QString connectionMessage(const QSqlDriver* driver) {
    QString text;
    if (driver) {
        // Qt's driver names the handle's type as libpq's header declares it
        // (pg_conn*), not by the typedef.
        const QVariant h = driver->handle();
        // The variant holds the connection pointer itself, so constData() points to a PGconn* and
        // is read through a double pointer. The type name is compared first because the cast
        // checks nothing.
        if (h.isValid() &&
            (qstrcmp(h.typeName(), "pg_conn*") == 0 || qstrcmp(h.typeName(), "PGconn*") == 0))
            if (PGconn* conn = *static_cast<PGconn* const*>(h.constData()))
                text = firstLine(QString::fromUtf8(PQerrorMessage(conn)));
    }
    return text.isEmpty() ? QString("no connection to the server") : text;
}

DbError lostConnectionError(const QString& where, const QString& reason) {
    return DbError(
        err::CannotOpenFile,
        QString("The connection to %1 was lost (%2). Nothing more was saved.").arg(where, reason));
}

// The order is the order of execution: the folding function before the indexes and views that call
// it, the counting functions before their triggers, the count table before its rows, and the
// tables before the views. The collation is an identifier, so quotes in its name are doubled.
QStringList serverSchemaStatements(const QString& foldingCollation) {
    const Schema& schema = Schema::instance();
    QStringList out;
    // Unicode simple case folding for ordinary letters; compared by code
    // point ("C") the order agrees with the file's NOCASE collation.
    out << QString("CREATE FUNCTION dalvoria_fold(t text) RETURNS text LANGUAGE sql IMMUTABLE "
                   "STRICT PARALLEL SAFE AS $$ SELECT lower(upper(t COLLATE \"%1\")) $$")
               .arg(QString(foldingCollation).replace('"', "\"\""));
    // Runs once per statement and adds the size of the whole set: an insert of 500 rows makes one
    // update by 500. The trigger passes the table's name as its argument, which must equal the
    // stored tablename letter for letter, or nothing is counted.
    out << "CREATE FUNCTION dalvoria_count_inserted() RETURNS trigger LANGUAGE plpgsql AS $$ "
           "BEGIN UPDATE public.rowcounts SET n = n + (SELECT count(*) FROM new_rows) "
           "WHERE tablename = TG_ARGV[0]; RETURN NULL; END $$";
    out << "CREATE FUNCTION dalvoria_count_deleted() RETURNS trigger LANGUAGE plpgsql AS $$ "
           "BEGIN UPDATE public.rowcounts SET n = n - (SELECT count(*) FROM old_rows) "
           "WHERE tablename = TG_ARGV[0]; RETURN NULL; END $$";
    out << "CREATE TABLE dalvoriainfo (name TEXT PRIMARY KEY, value TEXT NOT NULL)";
    out << QString("INSERT INTO dalvoriainfo (name, value) VALUES ('program', 'Dalvoria'), "
                   "('schema', '%1')")
               .arg(Schema::version);
    out << QString("CREATE TABLE %1 (tablename TEXT PRIMARY KEY, n BIGINT NOT NULL)")
               .arg(Schema::rowCountTable);
    out << QString("CREATE SCHEMA %1").arg(archiveSchema);
    // First the live tables with an empty prefix, then the same tables in the archive schema.
    for (const QString& prefix : {QString(), QString(archiveSchema) + "."}) {
        const bool archive = !prefix.isEmpty();
        for (const TableDef& t : schema.tables()) {
            QStringList cols;
            // SQLite gives a table without a counter a hidden rowid; here it has to be a real
            // column, as keyColumn() names it and the indexes below use it.
            if (!t.counter())
                cols << (archive ? "rowid BIGINT PRIMARY KEY"
                                 : "rowid BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
            for (const FieldDef& f : t.fields)
                cols << columnDefinition(f, serverDialect(archive));
            out << QString("CREATE TABLE %1%2 (%3)").arg(prefix, t.name, cols.join(", "));
            for (const IndexDef& i : t.indexes) {
                // The PRIMARY KEY clause already creates this index.
                if (i.primary)
                    continue;
                const FieldDef* f = t.field(i.field);
                // This must stay the same expression that the rewriter writes for COLLATE NOCASE,
                // or the server cannot use the index for those comparisons and sorts.
                const QString expr = f && f->type == FieldType::Text
                                         ? "dalvoria_fold(" + i.field + ") COLLATE \"C\""
                                         : i.field;
                // NULLS FIRST matches what orderBy() adds to an ascending item, and read backwards
                // it serves DESC NULLS LAST. The key column puts rows with equal values in a fixed
                // order. Live and archive indexes can share a name because an index lives in its
                // table's schema.
                out << QString("CREATE INDEX %1 ON %2%3 (%4 NULLS FIRST, %5)")
                           .arg(Schema::physicalIndexName(t, i), prefix, t.name, expr,
                                t.keyColumn());
            }
            // Row counts are kept for the live tables alone.
            if (archive)
                continue;
            // The count row must exist before rows arrive, since the triggers update it and do not
            // create it.
            out << QString("INSERT INTO %1 (tablename, n) VALUES ('%2', 0)")
                       .arg(Schema::rowCountTable, t.name);
            out << QString("CREATE TRIGGER %1_counted_insert AFTER INSERT ON %1 REFERENCING NEW "
                           "TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION "
                           "dalvoria_count_inserted('%1')")
                       .arg(t.name);
            out << QString("CREATE TRIGGER %1_counted_delete AFTER DELETE ON %1 REFERENCING OLD "
                           "TABLE AS old_rows FOR EACH STATEMENT EXECUTE FUNCTION "
                           "dalvoria_count_deleted('%1')")
                       .arg(t.name);
        }
    }
    // The view text is in the file's SQL, so it takes the same path through the rewriter as any
    // other statement.
    for (const ViewDef& v : schema.views())
        out << serverSql(v.createStatement());
    return out;
}

} // namespace dalvoria::data
