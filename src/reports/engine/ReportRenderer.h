#pragma once

// Fills a report definition from the database: builds the query over the
// definition's data source (our own SQL over the schema's names, with the
// compiled formulas' bound values), walks the records in group order,
// totals the groups and cuts the lines into pages.

#include "FormulaCompiler.h"
#include "RenderedReport.h"

#include <QSqlDatabase>
#include <memory>

namespace dalvoria::reports {

struct RenderRequest {
    QMap<QString, QString> formulas; // upper-case name -> value; declared defaults fill the rest
    CompiledFormula selection;
    QDate printDate = QDate::currentDate();
    bool spreadsheet = false; // also keep the detail values for an Excel file
};

class ReportRenderer {
public:
    // Throws ReportError 20536 when the database refuses the query.
    static std::shared_ptr<RenderedReport> render(QSqlDatabase db, const ReportDefinition& def,
                                                  const RenderRequest& request);

    // The query alone, as render() runs it: for tests and benchmarks.
    static QString querySql(const ReportDefinition& def, const CompiledFormula& selection,
                            std::vector<FieldRef>* fields = nullptr);

    // Cuts lines into pages: as many body lines as fit under the header, a
    // group header never alone at a page's foot, no blank line at its top.
    static void paginate(RenderedReport& r);
};

} // namespace dalvoria::reports
