/*
 * Gives an SQLite connection letter case rules that go beyond ASCII. The NOCASE collation, LIKE
 * and dalvoria_fold all read text through the same UTF-8 reader and the same fold step, and
 * foldedText applies that step to a QString, so sorting, matching and the search index agree on
 * which letters are equal. Indexes store the result of that folding, so the scheme they were built
 * under is recorded in the CaseFolding table and they are rebuilt when it differs. The functions
 * must be registered on a connection before its indexes are refolded.
 */
#include "CaseFolding.h"

#include "Database.h"
#include "DbError.h"

#include <QChar>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace dalvoria::data {

namespace {

// Bytes that are not UTF-8 get code points of their own beyond Unicode, so
// that any text still has one fixed order.
constexpr char32_t notUtf8 = 0x110000;

// Reads UTF-8 one code point at a time, straight from SQLite's buffer.
struct Utf8Reader {
    const unsigned char* p;
    const unsigned char* end;

    bool atEnd() const { return p >= end; }

    // Must not be called at the end of the text. A malformed sequence uses up its first byte only
    // and comes back as notUtf8 plus that byte, so reading resumes at the very next byte and no
    // input is skipped.
    char32_t next() {
        const unsigned char b0 = *p++;
        if (b0 < 0x80)
            return b0;
        int more = 0;
        char32_t c = 0;
        // The smallest code point that needs this many bytes. It exposes overlong forms: E0 80 80
        // decodes to 0, which is below 0x800, and is refused.
        char32_t least = 0;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            more = 1;
            c = b0 & 0x1F;
            least = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            more = 2;
            c = b0 & 0x0F;
            least = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            more = 3;
            c = b0 & 0x07;
            least = 0x10000;
        } else {
            return notUtf8 + b0;
        }
        // Checked before the following bytes are looked at, so a sequence cut off by the end of
        // the text is never read past it.
        if (end - p < more)
            return notUtf8 + b0;
        for (int i = 0; i < more; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return notUtf8 + b0;
        // Each following byte adds six bits: E2 84 AA starts as 2, becomes 0x84 and ends as
        // 0x212A.
        for (int i = 0; i < more; ++i)
            c = (c << 6) | (p[i] & 0x3F);
        // Surrogates are not characters in UTF-8, and a value above 0x10FFFF, such as F4 90 80 80
        // (0x110000), would collide with the range kept for malformed bytes.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return notUtf8 + b0;
        p += more;
        return c;
    }
};

// A length of zero or less gives a reader that is at its end from the start.
Utf8Reader reader(const void* text, int bytes) {
    const auto* p = static_cast<const unsigned char*>(text);
    return {p, p + (bytes > 0 ? bytes : 0)};
}

char32_t asciiLower(char32_t c) {
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

// Maps one code point to exactly one, so a folding that would need two letters is not made: "ß"
// stays "ß" and does not equal "ss".
char32_t fold(char32_t c) {
    if (c < 0x80)
        return asciiLower(c);
    if (c >= notUtf8)
        return c;
    return QChar::toCaseFolded(c);
}

// The NOCASE collation: texts compared code point by code point after
// folding; a text that is the start of another sorts first. For ASCII this
// is exactly SQLite's own NOCASE order.
int compareFolded(void*, int bytesA, const void* textA, int bytesB, const void* textB) {
    Utf8Reader a = reader(textA, bytesA);
    Utf8Reader b = reader(textB, bytesB);
    while (!a.atEnd() && !b.atEnd()) {
        char32_t ca;
        char32_t cb;
        // Stepping by one byte is right only because both bytes are whole characters. If just one
        // is ASCII, both sides are decoded, since a longer sequence can fold to an ASCII letter.
        if (*a.p < 0x80 && *b.p < 0x80) { // the common case, without decoding
            ca = asciiLower(*a.p++);
            cb = asciiLower(*b.p++);
        } else {
            ca = fold(a.next());
            cb = fold(b.next());
        }
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // The loop ends when either text runs out with all before it equal: "ab" against "abc" gives
    // -1, the reverse gives 1.
    if (a.atEnd())
        return b.atEnd() ? 0 : -1;
    return 1;
}

// A LIKE pattern, folded and split once per statement.
struct Pattern {
    enum class Kind { Any, One, Letter };
    struct Part {
        Kind kind;
        char32_t c;
    };
    std::vector<Part> parts;
    bool matchesNothing = false; // ends in a lone escape character
    // Kept so that likeFolded can tell whether a stored pattern was compiled with the escape now
    // in use.
    std::optional<char32_t> escape;
};

// With "\" as escape, "a\%b_" becomes the letters a, % and b and then One. The escape is compared
// unfolded and before the wildcards, so "x" as escape leaves "X" a letter, and an escape of "%" is
// no longer a wildcard.
std::unique_ptr<Pattern> compile(const unsigned char* text, int bytes,
                                 std::optional<char32_t> escape) {
    auto out = std::make_unique<Pattern>();
    out->escape = escape;
    Utf8Reader r = reader(text, bytes);
    while (!r.atEnd()) {
        char32_t c = r.next();
        if (escape && c == *escape) {
            if (r.atEnd()) {
                out->matchesNothing = true;
                break;
            }
            out->parts.push_back({Pattern::Kind::Letter, fold(r.next())});
        } else if (c == '%') {
            // A run of "%" means the same as one, so "a%%b" compiles like "a%b". An escaped "%" is
            // a Letter and is not merged.
            if (out->parts.empty() || out->parts.back().kind != Pattern::Kind::Any)
                out->parts.push_back({Pattern::Kind::Any, 0});
        } else if (c == '_') {
            out->parts.push_back({Pattern::Kind::One, 0});
        } else {
            out->parts.push_back({Pattern::Kind::Letter, fold(c)});
        }
    }
    return out;
}

// Wildcard matching that goes back only to the last "%", so it never takes
// more than one pass per "%" over the text.
bool matches(const Pattern& pattern, Utf8Reader text) {
    if (pattern.matchesNothing)
        return false;
    const auto& parts = pattern.parts;
    size_t i = 0;
    std::optional<size_t> afterAny;
    Utf8Reader anyFrom = text;
    for (;;) {
        if (i < parts.size() && parts[i].kind == Pattern::Kind::Any) {
            afterAny = ++i;
            anyFrom = text;
            continue;
        }
        // A "%" at the end of the pattern has already been stepped over here, so "ab%" matches
        // "ab". Going back would not help when parts are left over, as a later start has even less
        // text for them.
        if (text.atEnd())
            return i == parts.size();
        if (i < parts.size()) {
            const Utf8Reader before = text;
            const char32_t c = fold(text.next());
            if (parts[i].kind == Pattern::Kind::One || parts[i].c == c) {
                ++i;
                continue;
            }
            text = before;
        }
        if (!afterAny)
            return false;
        // Lets the last "%" cover one more code point and retries the parts after it. This is also
        // reached when the parts are used up but text remains, as for "%a" on "aa".
        anyFrom.next();
        text = anyFrom;
        i = *afterAny;
    }
}

void deletePattern(void* p) {
    delete static_cast<Pattern*>(p);
}

// like(pattern, text [, escape]), as "text LIKE pattern [ESCAPE escape]".
void likeFolded(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    std::optional<char32_t> escape;
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        Utf8Reader r = reader(e, sqlite3_value_bytes(argv[2]));
        // Refuses an empty escape and one of several code points; a single letter of several bytes
        // passes. The check moves the reader on, so the escape is read again with a fresh one.
        if (r.atEnd() || (r.next(), !r.atEnd())) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = reader(e, sqlite3_value_bytes(argv[2])).next();
    }
    // The text is fetched before its length, because fetching may convert the value to UTF-8 and
    // the length must be that of the converted form.
    const auto* text = sqlite3_value_text(argv[1]);
    const int textBytes = sqlite3_value_bytes(argv[1]);
    const auto* kept = static_cast<Pattern*>(sqlite3_get_auxdata(ctx, 0));
    // SQLite ties the stored pattern to the first argument alone, while the escape may differ from
    // row to row, so it is compared here.
    if (kept && kept->escape == escape) {
        sqlite3_result_int(ctx, matches(*kept, reader(text, textBytes)));
        return;
    }
    const auto* patternText = sqlite3_value_text(argv[0]);
    auto compiled = compile(patternText, sqlite3_value_bytes(argv[0]), escape);
    // Matched before the pattern is handed over: SQLite then owns it and may delete it at once, so
    // it must not be used afterwards.
    const bool found = matches(*compiled, reader(text, textBytes));
    // SQLite keeps it for the next rows while the pattern stays the same.
    sqlite3_set_auxdata(ctx, 0, compiled.release(), deletePattern);
    sqlite3_result_int(ctx, found);
}

// Expects a real Unicode code point, not a notUtf8 value. U+00E9, for example, gives C3 and then
// A9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) { // the Kelvin sign folds to "k"
        out += char(c);
        return;
    }
    if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
    }
    out += char(0x80 | (c & 0x3F));
}

// dalvoria_fold(text): the text folded letter by letter, as the collation and
// like() compare it; the search index holds names folded so.
void foldText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = sqlite3_value_text(argv[0]);
    Utf8Reader r = reader(text, sqlite3_value_bytes(argv[0]));
    std::string out;
    // Only a first guess, since folding can change the number of bytes a letter takes.
    out.reserve(size_t(r.end - r.p));
    while (!r.atEnd()) {
        const unsigned char* from = r.p;
        const char32_t c = r.next();
        if (c < 0x80) {
            out += char(asciiLower(c));
            continue;
        }
        const char32_t f = fold(c);
        if (f == c || c >= notUtf8) { // kept byte for byte, bytes that are not UTF-8 too
            out.append(reinterpret_cast<const char*>(from), size_t(r.p - from));
            continue;
        }
        appendUtf8(out, f);
    }
    // SQLITE_TRANSIENT makes SQLite take its own copy, as the string is gone once this function
    // returns.
    sqlite3_result_text(ctx, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

// The type name is checked before the cast, so a connection of another driver gives null instead
// of a misread pointer.
sqlite3* handleOf(QSqlDatabase& db) {
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// Binds the parameters by position and returns the executed query standing before its first row. A
// failure throws, so callers need not check the result.
QSqlQuery run(QSqlDatabase& db, const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    for (int i = 0; ok && i < params.size(); ++i)
        q.bindValue(i, params[i]);
    if (!ok || !q.exec()) {
        const QString text = q.lastError().databaseText().isEmpty() ? q.lastError().text()
                                                                    : q.lastError().databaseText();
        // A full disk, a lock or damage is told as such, by SQLite's code.
        bool numbered = false;
        const int code = q.lastError().nativeErrorCode().toInt(&numbered);
        // The low byte of an extended code is its primary code: 266 & 0xff is 10, an I/O error.
        // Plain SQL errors fall through to the general message.
        if (numbered && code != 0 && (code & 0xff) != SQLITE_ERROR)
            throw Database::errorFromCode(code, text, db.databaseName());
        throw DbError(err::GeneralFailure,
                      QString("The name indexes could not be rebuilt: %1").arg(text));
    }
    return q;
}

} // namespace

// The number is Qt's enum value for its Unicode tables, not a printed version. It is only compared
// for equality, so another value in either direction leads to a rebuild.
QString caseFoldingScheme() {
    // Folding changes only with the Unicode tables, so they name it.
    return QString("unicode-simple-%1").arg(int(QChar::currentUnicodeVersion()));
}

void registerCaseFolding(QSqlDatabase& db) {
    sqlite3* h = handleOf(db);
    if (!h)
        throw DbError(err::CannotOpenFile, "The database connection is not an SQLite one.");
    registerCaseFolding(h);
}

// Can be used alone on a handle that needs dalvoria_fold but should keep SQLite's own NOCASE and
// LIKE. The registration belongs to the connection and is not stored in the database.
void registerFoldFunction(sqlite3* h) {
    if (sqlite3_create_function_v2(h, "dalvoria_fold", 1,
                                   SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   foldText, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DbError(err::CannotOpenFile, QString("Letter case folding could not be set up: %1")
                                               .arg(QString::fromUtf8(sqlite3_errmsg(h))));
}

QString foldedText(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Going through UCS-4 joins surrogate pairs, so letters beyond U+FFFF are folded whole.
    for (char32_t c : text.toUcs4()) {
        const char32_t one[] = {fold(c)};
        out += QString::fromUcs4(one, 1);
    }
    return out;
}

// Replaces SQLite's built-in NOCASE and LIKE on this connection. Functions are looked up by
// argument count, so LIKE with and without ESCAPE each need their own registration.
void registerCaseFolding(sqlite3* h) {
    registerFoldFunction(h);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    if (sqlite3_create_collation_v2(h, "NOCASE", SQLITE_UTF8, nullptr, compareFolded, nullptr) !=
            SQLITE_OK ||
        sqlite3_create_function_v2(h, "like", 2, flags, nullptr, likeFolded, nullptr, nullptr,
                                   nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(h, "like", 3, flags, nullptr, likeFolded, nullptr, nullptr,
                                   nullptr) != SQLITE_OK)
        throw DbError(err::CannotOpenFile, QString("Letter case folding could not be set up: %1")
                                               .arg(QString::fromUtf8(sqlite3_errmsg(h))));
}

// An index sorted under one folding can miss rows when searched under another. Without a
// CaseFolding table, with an empty one or with another scheme in it, everything is rebuilt; with
// the current scheme nothing is written.
void refoldIndexes(QSqlDatabase& db, const QString& schema) {
    const QString scheme = caseFoldingScheme();
    const QString master = schema + ".sqlite_master";
    QSqlQuery has = run(db, "SELECT 1 FROM " + master + " WHERE type = 'table' AND name = ?",
                        {QStringLiteral("CaseFolding")});
    if (has.next()) {
        QSqlQuery recorded = run(db, "SELECT scheme FROM " + schema + ".CaseFolding");
        if (recorded.next() && recorded.value(0).toString() == scheme)
            return;
    }
    // Ends the read of the schema table before the statements below change the schema.
    has.finish();
    QStringList indexes;
    {
        // Indexes that SQLite makes itself for constraints have no SQL text and are passed over.
        // The names are gathered first, so that this query is closed before any REINDEX runs.
        QSqlQuery q = run(db, "SELECT name FROM " + master +
                                  " WHERE type = 'index' AND sql IS NOT NULL AND "
                                  "instr(upper(sql), 'NOCASE') > 0");
        while (q.next())
            indexes << q.value(0).toString();
    }
    // A savepoint works inside a transaction already open (the archive's) as
    // well as on its own.
    run(db, "SAVEPOINT refold");
    // The scheme is recorded in the same savepoint as the rebuilt indexes, so a failure leaves
    // neither and the next call tries again.
    try {
        for (const QString& index : indexes)
            run(db, QString("REINDEX %1.\"%2\"").arg(schema, QString(index).replace('"', "\"\"")));
        // The search index holds names folded under the other folding.
        QSqlQuery search =
            run(db, "SELECT 1 FROM " + master + " WHERE type = 'table' AND name = 'ResSearch'");
        if (search.next()) {
            search.finish();
            // Empties the full-text index before it is filled anew, so no entry under the old
            // folding remains. Each rID becomes the rowid, which leads from a hit back to its row
            // in Res.
            run(db, "INSERT INTO " + schema + ".ResSearch (ResSearch) VALUES ('delete-all')");
            run(db, "INSERT INTO " + schema +
                        ".ResSearch (rowid, rName, rNumber) SELECT rID, dalvoria_fold(rName), "
                        "dalvoria_fold(rNumber) FROM " +
                        schema + ".Res");
        }
        run(db, "CREATE TABLE IF NOT EXISTS " + schema + ".CaseFolding (scheme TEXT NOT NULL)");
        // Clearing the table first keeps it at one row, the one the check above reads.
        run(db, "DELETE FROM " + schema + ".CaseFolding");
        run(db, "INSERT INTO " + schema + ".CaseFolding (scheme) VALUES (?)", {scheme});
        run(db, "RELEASE refold");
    } catch (...) {
        // ROLLBACK TO undoes the work but leaves the savepoint open, so RELEASE must follow.
        // Neither goes through run(), which could throw and hide the first error; a transaction of
        // the caller stays open.
        QSqlQuery(db).exec("ROLLBACK TO refold");
        QSqlQuery(db).exec("RELEASE refold");
        throw;
    }
}

// The order matters: REINDEX sorts with the collation registered at that moment, and refilling the
// search index calls dalvoria_fold.
void useCaseFolding(QSqlDatabase& db) {
    registerCaseFolding(db);
    refoldIndexes(db);
}

} // namespace dalvoria::data
