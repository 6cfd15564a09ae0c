#pragma once

// A failed report run: the number that callers test and a readable
// description that names what went wrong (file, line, formula position).

#include "data/NumberedError.h"

namespace dalvoria::reports {

namespace rerr {
constexpr int Success = 0;
constexpr int FormulaSyntax = 20510;       // a formula that cannot be read
constexpr int FormulaUnknownField = 20511; // a table or field the schema or the report's data lacks
constexpr int FormulaType = 20512; // a type mismatch or an impossible value (Date (2020, 13, 1))
constexpr int FormulaNotDefined = 20513;   // a named formula the report file does not define
constexpr int DefinitionMissing = 20520;   // no report file of that name, or none set
constexpr int DefinitionMalformed = 20521; // the report file has a fault
constexpr int NoPrinter = 20526;           // a direct print with no printer installed
constexpr int ExportFile = 20530;          // the output file cannot be created or written
constexpr int DataFile = 20535;            // the data file cannot be opened
constexpr int Query = 20536;               // the database refused the report's query
constexpr int NoPreview = 20540;  // a preview asked of a program that has no preview window
constexpr int NoGraphics = 20541; // rendering asked of a program without its graphical session
constexpr int Cancelled = 20545;  // the user cancelled a long run
} // namespace rerr

class ReportError : public data::NumberedError {
public:
    using NumberedError::NumberedError;
};

} // namespace dalvoria::reports
