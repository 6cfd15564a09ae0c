/*
 * Quotes text as a string literal and reads and writes named formulas of the form NAME= 'text'.
 * Reading leans on FormulaLexer for the literal, so the doubled quotes that quoteFormulaText
 * writes are undone there.
 */
#include "FormulaText.h"

#include "FormulaLexer.h"
#include "ReportError.h"

namespace dalvoria::reports {

QString quoteFormulaText(const QString& text) {
    QString out = text;
    out.replace(u'\'', QStringLiteral("''"));
    return u'\'' + out + u'\'';
}

QString namedFormulaText(const QString& name, const QString& value) {
    return name + "=  " + quoteFormulaText(value);
}

NamedFormula parseNamedFormula(const QString& text) {
    // The first = divides the two parts, so the text may hold more of them.
    const int eq = int(text.indexOf(u'='));
    auto fail = [&](const QString& why) -> NamedFormula {
        throw ReportError(rerr::FormulaSyntax,
                          QString("Error in named formula \"%1\": %2").arg(text, why));
    };
    if (eq < 0)
        return fail("it is written as NAME= 'text'");
    const QString name = text.left(eq).trimmed();
    if (name.isEmpty() || !name[0].isLetter())
        return fail("the formula's name is missing");
    for (QChar c : name)
        if (!c.isLetterOrNumber() && c != u'_')
            return fail("'" + name + "' is not a formula name");
    std::vector<FormulaToken> tokens;
    try {
        tokens = FormulaLexer::tokenize(text.mid(eq + 1));
    } catch (const ReportError& e) {
        return fail(e.description());
    }
    // Two tokens are the string and the closing End; 'a' 'b' gives three and is refused.
    if (tokens.size() != 2 || tokens[0].kind != FormulaToken::String)
        return fail("the value of a named formula is one string in quotes");
    return {name, tokens[0].text};
}

} // namespace dalvoria::reports
