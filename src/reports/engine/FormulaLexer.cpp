#include "FormulaLexer.h"

#include "ReportError.h"

namespace dalvoria::reports {

namespace {

[[noreturn]] void fail(int pos, const QString& what) {
    throw ReportError(rerr::FormulaSyntax,
                      QString("Error in formula at character %1: %2").arg(pos + 1).arg(what));
}

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0xA0);
}

} // namespace

QString describeToken(const FormulaToken& t) {
    switch (t.kind) {
    case FormulaToken::End:
        return "the end of the formula";
    case FormulaToken::Number:
        return "the number " + t.text;
    case FormulaToken::String:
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
    auto punct = [&](FormulaToken::Kind k, int len) {
        FormulaToken t;
        t.kind = k;
        t.pos = i;
        t.text = f.mid(i, len);
        out.push_back(t);
        i += len;
    };
    while (i < n) {
        const QChar c = f[i];
        if (isBlank(c)) {
            ++i;
            continue;
        }
        if (c.isDigit()) {
            const int start = i;
            while (i < n && f[i].isDigit())
                ++i;
            if (i + 1 < n && f[i] == u'.' && f[i + 1].isDigit()) {
                ++i;
                while (i < n && f[i].isDigit())
                    ++i;
            }
            FormulaToken t;
            t.kind = FormulaToken::Number;
            t.pos = start;
            t.text = f.mid(start, i - start);
            bool ok = false;
            t.number = t.text.toDouble(&ok);
            if (!ok)
                fail(start, "the number " + t.text + " is too large");
            out.push_back(t);
            continue;
        }
        if (c == u'\'' || c == u'"') {
            const int start = i;
            QString value;
            ++i;
            bool closed = false;
            while (i < n) {
                if (f[i] == c) {
                    if (i + 1 < n && f[i + 1] == c) { // a doubled quote stands for one
                        value += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += f[i];
                ++i;
            }
            if (!closed)
                fail(start, "the string is not closed");
            FormulaToken t;
            t.kind = FormulaToken::String;
            t.pos = start;
            t.text = value;
            out.push_back(t);
            continue;
        }
        if (c == u'{') {
            const int start = i;
            const int close = int(f.indexOf(u'}', i));
            if (close < 0)
                fail(start, "the field reference is not closed with '}'");
            const QString inner = f.mid(i + 1, close - i - 1);
            const int dot = int(inner.indexOf(u'.'));
            const QString table = dot < 0 ? QString() : inner.left(dot);
            const QString field = dot < 0 ? QString() : inner.mid(dot + 1);
            auto validName = [](const QString& s) {
                if (s.isEmpty() || !s[0].isLetter())
                    return false;
                for (QChar ch : s)
                    if (!isNameChar(ch))
                        return false;
                return true;
            };
            if (!validName(table) || !validName(field))
                fail(start, "a field is written as {Table.field}, not {" + inner + "}");
            FormulaToken t;
            t.kind = FormulaToken::Field;
            t.pos = start;
            t.table = table;
            t.field = field;
            t.text = f.mid(start, close - start + 1);
            out.push_back(t);
            i = close + 1;
            continue;
        }
        if (c.isLetter()) {
            const int start = i;
            while (i < n && isNameChar(f[i]))
                ++i;
            FormulaToken t;
            t.kind = FormulaToken::Identifier;
            t.pos = start;
            t.text = f.mid(start, i - start);
            out.push_back(t);
            continue;
        }
        const QChar next = i + 1 < n ? f[i + 1] : QChar();
        switch (c.unicode()) {
        case u'(':
            punct(FormulaToken::LParen, 1);
            break;
        case u')':
            punct(FormulaToken::RParen, 1);
            break;
        case u'[':
            punct(FormulaToken::LBracket, 1);
            break;
        case u']':
            punct(FormulaToken::RBracket, 1);
            break;
        case u',':
            punct(FormulaToken::Comma, 1);
            break;
        case u'-':
            punct(FormulaToken::Minus, 1);
            break;
        case u'=':
            punct(FormulaToken::Equal, 1);
            break;
        case u'<':
            if (next == u'>')
                punct(FormulaToken::NotEqual, 2);
            else if (next == u'=')
                punct(FormulaToken::LessEqual, 2);
            else
                punct(FormulaToken::Less, 1);
            break;
        case u'>':
            if (next == u'=')
                punct(FormulaToken::GreaterEqual, 2);
            else
                punct(FormulaToken::Greater, 1);
            break;
        default:
            fail(i, QString("the character '%1' is not allowed here").arg(c));
        }
    }
    FormulaToken end;
    end.kind = FormulaToken::End;
    end.pos = n;
    out.push_back(end);
    return out;
}

} // namespace dalvoria::reports
