// Any bytes as a report definition: reading it succeeds or throws a
// numbered ReportError naming the file, never anything else.
#include "reports/engine/DefinitionReader.h"
#include "reports/engine/ReportError.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace dalvoria::reports;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const ReportDefinition d = DefinitionReader::parse(text, "fuzz.rpt");
        if (d.columns.empty() || d.from.isEmpty())
            std::abort();
    } catch (const ReportError& e) {
        if (e.number() != 20521 || !e.description().contains("'fuzz.rpt'"))
            std::abort();
    }
    return 0;
}
