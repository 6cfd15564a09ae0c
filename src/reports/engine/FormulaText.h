#pragma once

// Text in and out of the formula language: quoting what a user typed, and
// the named formulas a report job passes ("STRINGFIELD=  'From 1/1/2026'").

#include <QString>

namespace dalvoria::reports {

// Any text as a string literal of the formula language: in single quotes,
// each single quote doubled. Reading the literal back gives the text.
QString quoteFormulaText(const QString& text);

struct NamedFormula {
    QString name;  // as written
    QString value; // the literal's text
};

// Reads "NAME=  'literal'" (blanks anywhere around the parts, either quote
// style). Throws ReportError 20510 naming the fault.
NamedFormula parseNamedFormula(const QString& text);

// Writes a named formula the way report jobs pass it: name, "=", two blanks
// and the quoted text.
QString namedFormulaText(const QString& name, const QString& value);

} // namespace dalvoria::reports
