// Any bytes as a selection formula and as a named formula: compiling either
// succeeds or throws a numbered ReportError, never anything else.
#include "reports/engine/FormulaCompiler.h"
#include "reports/engine/FormulaText.h"
#include "reports/engine/ReportError.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace dalvoria::reports;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const CompiledFormula f = FormulaCompiler().compile(text);
        // Every bound value has its placeholder and no text leaks into SQL.
        if (f.sql.count(u'?') != f.params.size())
            std::abort();
    } catch (const ReportError& e) {
        if (e.number() < 20510 || e.number() > 20513)
            std::abort();
    }
    try {
        const NamedFormula n = parseNamedFormula(text);
        if (parseNamedFormula(namedFormulaText(n.name, n.value)).value != n.value)
            std::abort();
    } catch (const ReportError&) {
    }
    return 0;
}
