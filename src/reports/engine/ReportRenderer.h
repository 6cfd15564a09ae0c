#pragma once

// Fills a report definition from the database: builds the query over the
// definition's data source (our own SQL over the schema's names, with the
// compiled formulas' bound values), walks the records in group order,
// totals the groups and cuts the lines into pages.

#include "FormulaCompiler.h"
#include "RenderedReport.h"

#include <QSqlDatabase>
#include <functional>
#include <memory>

namespace dalvoria::reports {

struct RenderRequest {
    QMap<QString, QString> formulas; // upper-case name -> value; declared defaults fill the rest
    CompiledFormula selection;
    QDate printDate = QDate::currentDate();
    bool spreadsheet = false; // also keep the detail values for an Excel file
    // Keep the printed detail lines; a spreadsheet file needs only its rows
    // (and the group lines, for the totals).
    bool printed = true;
    // Told the records read so far (total -1: not known) every few thousand
    // records; returning false cancels the run (ReportError 20545).
    std::function<bool(int done, int total)> progress;
};

class ReportRenderer {
public:
    // The report filled and cut into pages, every page kept in it (for the
    // preview, a printer, the text outputs). Throws ReportError 20536 when the
    // database refuses the query or a read fails part-way.
    static std::shared_ptr<RenderedReport> render(QSqlDatabase db, const ReportDefinition& def,
                                                  const RenderRequest& request);
    // The report filled, its columns measured and placed, its lines waiting
    // in r->unpaginated: paginate() then hands out its pages.
    static std::shared_ptr<RenderedReport> fill(QSqlDatabase db, const ReportDefinition& def,
                                                const RenderRequest& request);

    // The query alone, as render() runs it: for tests and benchmarks.
    static QString querySql(const ReportDefinition& def, const CompiledFormula& selection,
                            std::vector<FieldRef>* fields = nullptr);

    // Cuts a filled report's lines into pages by their measured rows, one
    // line at a time, and hands each page to sink as soon as it is full:
    // group headers stay with the line after them, a group's footers with
    // its last lines; a page that continues a group starts with the group's
    // headers again, marked "(continued)"; no blank line at a page's top.
    // Sets r.pages at the end; may run again (the lines stay in the spool).
    static void paginate(RenderedReport& r, PageSink& sink);
    // paginate() into r's own lines and pageStarts; the spool is let go.
    static void keepPages(RenderedReport& r);
};

} // namespace dalvoria::reports
