/*
 * Splits formula text into tokens. The loop in tokenize() looks at one character to choose a
 * reader, and that reader takes the whole token and moves the shared index past it. Blanks
 * separate tokens and are dropped, and an End token closes the list. Text that fits no token
 * throws ReportError with the position where the trouble starts.
 */
#include "FormulaLexer.h"

#include "ReportError.h"

namespace dalvoria::reports {

namespace {

// pos counts from 0, the message from 1.
[[noreturn]] void fail(int pos, const QString& what) {
    throw ReportError(rerr::FormulaSyntax,
                      QString("Error in formula at character %1: %2").arg(pos + 1).arg(what));
}

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

bool isBlank(QChar c) {
    // 0xA0 is the no-break space, which text pasted from documents can contain.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0xA0);
}

FormulaToken token(FormulaToken::Kind kind, int pos, const QString& text) {
    FormulaToken t;
    t.kind = kind;
    t.pos = pos;
    t.text = text;
    return t;
}

// Each reader takes the token that starts at i and leaves i after it.

FormulaToken readNumber(const QString& f, int& i) {
    const int n = int(f.size());
    const int start = i;
    while (i < n && f[i].isDigit())
        ++i;
    // The point belongs to the number only when a digit follows: "12.5" is one token, while in
    // "5." the point is left over and readPunctuation() refuses it. A minus sign is a token of its
    // own.
    if (i + 1 < n && f[i] == u'.' && f[i + 1].isDigit()) {
        ++i;
        while (i < n && f[i].isDigit())
            ++i;
    }
    FormulaToken t = token(FormulaToken::Number, start, f.mid(start, i - start));
    bool ok = false;
    t.number = t.text.toDouble(&ok);
    if (!ok)
        fail(start, "the number " + t.text + " is too large");
    return t;
}

// In quotes of either kind; a doubled quote stands for one.
FormulaToken readString(const QString& f, int& i) {
    const int n = int(f.size());
    const int start = i;
    const QChar quote = f[i];
    QString value;
    ++i;
    while (i < n) {
        if (f[i] == quote) {
            // Inside the string 'it''s' the doubled quote adds one quote and reading goes on,
            // giving it's. The other kind of quote needs no doubling. Two quotes with nothing
            // between them are an empty string.
            if (i + 1 < n && f[i + 1] == quote) {
                value += quote;
                i += 2;
                continue;
            }
            ++i;
            return token(FormulaToken::String, start, value);
        }
        value += f[i];
        ++i;
    }
    // The position reported is that of the opening quote, not the end of the text.
    fail(start, "the string is not closed");
}

bool isValidName(const QString& s) {
    // The test for an empty name comes first, since s[0] needs at least one character. A name
    // cannot begin with a digit or an underscore.
    if (s.isEmpty() || !s[0].isLetter())
        return false;
    for (QChar ch : s)
        if (!isNameChar(ch))
            return false;
    return true;
}

// {Table.field}
FormulaToken readField(const QString& f, int& i) {
    const int start = i;
    const int close = int(f.indexOf(u'}', i));
    if (close < 0)
        fail(start, "the field reference is not closed with '}'");
    const QString inner = f.mid(i + 1, close - i - 1);
    // The split is at the first point. In {a.b.c} the field part would be "b.c", which
    // isValidName() refuses; without a point both parts stay empty and fail the same way. Blanks
    // inside the braces are refused too.
    const int dot = int(inner.indexOf(u'.'));
    const QString table = dot < 0 ? QString() : inner.left(dot);
    const QString field = dot < 0 ? QString() : inner.mid(dot + 1);
    if (!isValidName(table) || !isValidName(field))
        fail(start, "a field is written as {Table.field}, not {" + inner + "}");
    FormulaToken t = token(FormulaToken::Field, start, f.mid(start, close - start + 1));
    t.table = table;
    t.field = field;
    i = close + 1;
    return t;
}

FormulaToken readName(const QString& f, int& i) {
    const int start = i;
    while (i < int(f.size()) && isNameChar(f[i]))
        ++i;
    return token(FormulaToken::Identifier, start, f.mid(start, i - start));
}

// An operator or a bracket; the two-character operators first.
FormulaToken readPunctuation(const QString& f, int& i) {
    struct Punct {
        const char16_t* text;
        FormulaToken::Kind kind;
    };
    // The order matters: with "<" ahead of "<=", the text "<=" would be read as Less followed by
    // Equal.
    static constexpr Punct puncts[] = {
        {u"<>", FormulaToken::NotEqual},     {u"<=", FormulaToken::LessEqual},
        {u">=", FormulaToken::GreaterEqual}, {u"(", FormulaToken::LParen},
        {u")", FormulaToken::RParen},        {u"[", FormulaToken::LBracket},
        {u"]", FormulaToken::RBracket},      {u",", FormulaToken::Comma},
        {u"-", FormulaToken::Minus},         {u"=", FormulaToken::Equal},
        {u"<", FormulaToken::Less},          {u">", FormulaToken::Greater},
    };
    for (const Punct& p : puncts) {
        const QStringView text(p.text);
        if (QStringView(f).mid(i).startsWith(text)) {
            const FormulaToken t = token(p.kind, i, text.toString());
            i += int(text.size());
            return t;
        }
    }
    // Characters that can start no token end up here, among them "+" and a leading underscore.
    fail(i, QString("the character '%1' is not allowed here").arg(f[i]));
}

} // namespace

QString describeToken(const FormulaToken& t) {
    switch (t.kind) {
    case FormulaToken::End:
        return "the end of the formula";
    case FormulaToken::Number:
        return "the number " + t.text;
    case FormulaToken::String:
        // The contents of a string are left out of the description.
        return "a string";
    case FormulaToken::Field:
        return "the field {" + t.table + "." + t.field + "}";
    case FormulaToken::Identifier:
        return "'" + t.text + "'";
    default:
        return "'" + t.text + "'";
    }
}

std::vector<FormulaToken> FormulaLexer::tokenize(const QString& f) {
    std::vector<FormulaToken> out;
    const int n = int(f.size());
    int i = 0;
    // Each pass skips a blank, takes at least one character as a token or throws, so the loop
    // ends. A new reader must keep to this.
    while (i < n) {
        const QChar c = f[i];
        if (isBlank(c))
            ++i;
        else if (c.isDigit())
            out.push_back(readNumber(f, i));
        else if (c == u'\'' || c == u'"')
            out.push_back(readString(f, i));
        else if (c == u'{')
            out.push_back(readField(f, i));
        else if (c.isLetter())
            out.push_back(readName(f, i));
        else
            out.push_back(readPunctuation(f, i));
    }
    // End sits at the length of the text, so an error there points just after the last character.
    // It is present even for an empty formula.
    out.push_back(token(FormulaToken::End, n, {}));
    return out;
}

} // namespace dalvoria::reports
