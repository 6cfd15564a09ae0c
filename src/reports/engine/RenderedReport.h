#pragma once

// A filled report: the lines it prints, cut into pages, with what each
// page's header shows. The document, PDF, text, HTML and spreadsheet
// outputs are all made from it.

#include "ReportDefinition.h"
#include "ReportLayout.h"
#include "XlsWorkbook.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

namespace dalvoria::reports {

struct ReportLine {
    // CheckCode: a QR code of cells[0] with label beside it (a voucher's check-in code).
    enum Kind { GroupHeader, Detail, GroupFooter, ReportFooter, Blank, CheckCode };
    Kind kind = Detail;
    int level = 0;          // the group's level, 0 outermost
    QString label;          // group header and footer text
    QStringList cells;      // one per column: values, or totals in footers
    bool continued = false; // a group header repeated at the top of a page
    int rows = 1;           // printed rows, set by the layout (wrapped cells, a long footer label)
};

struct HeaderLine {
    enum Style { Company, CompanyDetail, Title, Heading, Info, Columns };
    Style style = Heading;
    QString text;  // centred, or on the left for Info
    QString right; // Info: "Page 1 of 3"
};

struct RenderedReport {
    ReportDefinition definition;
    ReportLayout layout;
    QMap<QString, QString> formulas; // upper-case name -> value
    QMap<QString, QString> company;  // field -> text
    QDate printDate;
    // What a saved copy is called, without its extension: "receipt 1234";
    // the report file's name when empty.
    QString documentName;
    int recordCount = 0;
    std::vector<ReportLine> lines;
    std::vector<int> pageStarts;                // first line of each page; at least one page
    std::vector<std::vector<XlsValue>> xlsRows; // filled when a spreadsheet is asked for
    QStringList xlsCaptions;                    // the spreadsheet's columns
    std::vector<int> xlsWidths;                 // in characters

    int pageCount() const { return int(pageStarts.size()); }
    int pageEnd(int page) const {
        return page + 1 < pageCount() ? pageStarts[size_t(page) + 1] : int(lines.size());
    }
    QString title() const;
    std::vector<HeaderLine> pageHeader(int page) const;
    QString evaluate(const Template& t, int page) const;

private:
    void fitHeadings(std::vector<HeaderLine>& header) const;
};

} // namespace dalvoria::reports
