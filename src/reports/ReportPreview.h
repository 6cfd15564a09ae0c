#pragma once

// The report preview: one page at a time at a chosen zoom, page navigation
// by buttons and keys, Print and "Save as PDF". Opened non-modal by report
// runs; closing it deletes it. It opens with the page's width filling the
// window, fitted again whenever the window changes size.
//
// Keys, wherever the focus is but in the page box: PgDn scrolls down a
// screen and at the foot of a page goes on to the next page, PgUp the other
// way; Home and Ctrl+Home the first page, End and Ctrl+End the last; Esc
// closes.

#include "reports/engine/RenderedReport.h"
#include "reports/engine/ReportPresenter.h"

#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPagedPaintDevice;
class QPrinter;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace dalvoria::reports {

class PageView;

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultWidth = 800;
    static constexpr int defaultHeight = 700;

    explicit ReportPreview(std::shared_ptr<const RenderedReport> report, QWidget* parent = nullptr);
    ~ReportPreview() override;

    // Pixels; what is not given keeps the default.
    void place(const PreviewPlacement& placement);

    int currentPage() const { return page_; } // 0-based
    int pageCount() const;
    qreal zoom() const { return zoom_; }
    void showPage(int page);
    void setZoom(qreal zoom);

    const RenderedReport& report() const { return *report_; }

    // What "Save as PDF" proposes: the report's document name ("receipt
    // 1234.pdf") in the folder this user last saved a PDF to, at first the
    // home folder.
    QString proposedPdfPath() const;
    // Asks where to save the PDF; empty means cancelled. Tests replace it.
    std::function<QString()> choosePdfPath;
    // Asks where to export the records; a name ending in ".csv" gives CSV,
    // any other an XLSX workbook. Empty means cancelled. Tests replace it.
    std::function<QString()> chooseExportPath;
    // Asks which printer and pages; false means cancelled. Tests replace it.
    std::function<bool(QPrinter&)> choosePrinter;

    QPushButton* bFirst;
    QPushButton* bPrevious;
    QPushButton* bNext;
    QPushButton* bLast;
    QSpinBox* tPage;
    QLabel* lPages;
    QComboBox* cZoom;
    QPushButton* bPrint;
    QPushButton* bSavePdf;
    QPushButton* bExport;
    QPushButton* bClose;
    QLabel* lStatus;

    // Draws pages first..last (0-based) onto device, one device page each,
    // with a progress dialog that offers Cancel when it takes a while.
    // False when the user cancelled (the device is then aborted where it
    // can be) or the device cannot be painted on.
    bool printPages(QPagedPaintDevice& device, int first, int last);
    // Milliseconds a print may take before its progress dialog shows.
    int progressDelay = 500;

public slots:
    void print();
    void saveAsPdf();
    // The report's records as an XLSX workbook or CSV file, every letter kept.
    void exportRecords();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The constructor's three steps.
    void buildControls();
    void buildLayout(); // with the page area and the Tab order
    void wireControls();
    std::shared_ptr<const RenderedReport> report_;
    QScrollArea* scroll_;
    PageView* view_;
    int page_ = 0;
    qreal zoom_ = 1.0;
    bool fitWidth_ = true;

    void zoomChosen(int index);
    void updateControls();
    qreal pageWidthZoom() const;
    bool pagingKey(QKeyEvent* e);
    // Shows page with its top (or, for atBottom, its foot) in view.
    void showPageAt(int page, bool atBottom);
};

// Opens a ReportPreview for each run sent to the preview.
class PreviewPresenter : public ReportPresenter {
public:
    int preview(std::shared_ptr<const RenderedReport> report,
                const PreviewPlacement& placement) override;
};

// Installs the preview window as the engine's presenter for the program's
// life. Call once at start-up, after the application object exists.
void installReportPreview();
// The list and grid windows' File > Export... writes through the report
// engine's XLSX and CSV writers.
void installGridExport();

} // namespace dalvoria::reports
