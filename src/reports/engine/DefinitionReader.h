#pragma once

// Reads report definitions: from text, from a file, or by bare file name
// from the data directory first and the built-in definitions second.

#include "ReportDefinition.h"

#include <QString>

namespace dalvoria::reports {

class DefinitionReader {
public:
    static constexpr int maxColumns = 256;
    static constexpr int maxLines = 10000;

    // Throws ReportError 20521 naming fileName, the line and the fault.
    static ReportDefinition parse(const QString& text, const QString& fileName);

    // A bare name ("psba.rpt") is looked for in dataDirectory, then among
    // the built-in definitions, both without regard to letter case; a name
    // with a folder in it is read from there. Throws 20520 when nothing is
    // found, 20521 when what is found is malformed.
    static ReportDefinition load(const QString& name, const QString& dataDirectory);

    // Where load() would read name from: a file path, a ":/reports/..."
    // resource path, or an empty string.
    static QString locate(const QString& name, const QString& dataDirectory);

    // The names of the built-in definitions.
    static QStringList builtInNames();
};

} // namespace dalvoria::reports
