#pragma once

// Splits a formula of the report language into tokens. Blanks (spaces, tabs,
// line breaks) may stand anywhere between tokens and nowhere matter.

#include <QString>
#include <vector>

namespace dalvoria::reports {

struct FormulaToken {
    enum Kind {
        End,
        Number,     // 57, 1.5
        String,     // 'text' or "text", quote doubled inside; text holds the value
        Field,      // {Table.field}: table and field hold the names as written
        Identifier, // and, or, not, to, True, False, Date, ToNumber, ...
        LParen,
        RParen,
        LBracket,
        RBracket,
        Comma,
        Minus,
        Equal,
        NotEqual,
        Less,
        Greater,
        LessEqual,
        GreaterEqual,
    };
    Kind kind = End;
    int pos = 0; // 0-based offset of the token's first character
    QString text;
    QString table;
    QString field;
    double number = 0;
};

class FormulaLexer {
public:
    // Throws ReportError FormulaSyntax for a character that starts no token,
    // an unclosed string or an unclosed or malformed field reference.
    static std::vector<FormulaToken> tokenize(const QString& formula);
};

QString describeToken(const FormulaToken& t);

} // namespace dalvoria::reports
