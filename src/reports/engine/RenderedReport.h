#pragma once

// A filled report: the lines it prints, cut into pages, with what each
// page's header shows. The document, PDF, text, HTML and spreadsheet
// outputs are all made from it. Its lines are kept in memory only when they
// are to be shown again (the preview, a printer, the text outputs); a PDF
// file is written page by page as pagination hands the pages out.

#include "ReportDefinition.h"
#include "ReportLayout.h"
#include "XlsWorkbook.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <span>
#include <vector>

namespace dalvoria::reports {

struct ReportLine {
    // CheckCode: a QR code of cells[0] with label beside it (a voucher's check-in code).
    // Captions: the column captions (cells) above the lines they head.
    enum Kind { GroupHeader, Detail, GroupFooter, ReportFooter, Blank, CheckCode, Captions };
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
    // Info while the page count is not known yet (pages written as they are
    // laid out): right is "Page 1 of ", the count is added when the file ends.
    bool countLater = false;
};

class LineSpool;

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
    // The lines as filled, before pagination (kept outside memory when many).
    std::shared_ptr<LineSpool> unpaginated;
    // Kept pages: their lines and the first line of each page.
    std::vector<ReportLine> lines;
    std::vector<int> pageStarts;
    int pages = 0; // known once pagination has ended; at least one page
    std::vector<std::vector<XlsValue>> xlsRows; // filled when a spreadsheet is asked for
    QStringList xlsCaptions;                    // the spreadsheet's columns
    std::vector<int> xlsWidths;                 // in characters

    // 0 while the pages are still being laid out.
    int pageCount() const { return pages; }
    int pageEnd(int page) const {
        return size_t(page) + 1 < pageStarts.size() ? pageStarts[size_t(page) + 1]
                                                    : int(lines.size());
    }
    // A kept page's lines.
    std::span<const ReportLine> pageLines(int page) const {
        return {lines.data() + pageStarts[size_t(page)],
                size_t(pageEnd(page) - pageStarts[size_t(page)])};
    }
    QString title() const;
    std::vector<HeaderLine> pageHeader(int page) const;
    QString evaluate(const Template& t, int page) const;

private:
    void fitHeadings(std::vector<HeaderLine>& header) const;
};

// Where pagination hands each finished page: its header is
// report.pageHeader(page), its body lines are valid during the call only.
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void page(const RenderedReport& report, int page,
                      std::span<const ReportLine> lines) = 0;
};

} // namespace dalvoria::reports
