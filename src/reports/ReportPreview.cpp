/*
 * Shows a rendered report in a window of its own, one page at a time, and prints it, saves it as
 * PDF or exports its records. Page changes from buttons, page box and keys meet in showPageAt,
 * which keeps the page in range, redraws the view and updates the controls; zoom changes meet in
 * setZoom. The window shares ownership of the report, while the page view and the export table
 * only refer to it. The two functions at the end hook the preview and the grid export into the
 * rest of the program.
 */
#include "ReportPreview.h"

#include "reports/engine/ReportDocument.h"
#include "reports/engine/ReportError.h"
#include "reports/engine/ReportJob.h"
#include "reports/engine/SheetExport.h"
#include "ui/GridExport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace dalvoria::reports {

// Draws one page as paper on a grey desk, only the page shown, so that a
// report of thousands of pages opens at once.
class PageView : public QWidget {
public:
    // The view keeps a reference and no share: the window's report_ has to hold the report for as
    // long as pages are painted.
    PageView(const RenderedReport& report, QWidget* parent) : QWidget(parent), report_(report) {
        // Qt then does not clear the background, so paintEvent must fill the whole widget itself,
        // as its first fillRect does.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // Takes the page's index from 0. A page of 600 by 800 at zoom 1.5 gives a widget of 900 + 24
    // by 1200 + 24, the pad on both sides included. The fixed size is what the scroll area scrolls
    // over; update() is needed because another page of the same size would cause no resize and so
    // no repaint.
    void show(int page, qreal zoom) {
        page_ = page;
        zoom_ = zoom;
        const QSizeF s = report_.layout.page * zoom_;
        setFixedSize(int(s.width()) + 2 * pad, int(s.height()) + 2 * pad);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        const QSizeF page = report_.layout.page;
        // The shift comes before the scaling, so the grey margin stays 12 pixels at every zoom.
        // The white paper is drawn in pixels, hence page times zoom; after scale() the page is
        // drawn in its own units.
        p.translate(pad, pad);
        p.fillRect(QRectF(QPointF(0, 0), page * zoom_), Qt::white);
        p.scale(zoom_, zoom_);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        ReportDocument::drawPage(report_, page_, p, QRectF(QPointF(0, 0), page));
    }

private:
    static constexpr int pad = 12;
    const RenderedReport& report_;
    // No page until the first show(), which the window calls in its constructor.
    int page_ = -1;
    qreal zoom_ = 1;
};

namespace {

struct ZoomChoice {
    const char* caption;
    qreal zoom; // 0: the page's width fills the window
};
// The combo box rows have the same order, so a row's index is an index into this table. "Page
// Width" must stay last: the constructor selects the last entry.
const ZoomChoice zoomChoices[] = {{"50%", 0.5},  {"75%", 0.75}, {"100%", 1.0},    {"125%", 1.25},
                                  {"150%", 1.5}, {"200%", 2.0}, {"Page Width", 0}};

QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(true); // Enter and Space press a focused button, as everywhere
    return b;
}

} // namespace

ReportPreview::ReportPreview(std::shared_ptr<const RenderedReport> report, QWidget* parent)
    : QWidget(parent, Qt::Window), report_(std::move(report)) {
    // The window destroys itself when closed; whoever opened it must not keep a plain pointer to
    // it.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("ReportPreview");
    setWindowTitle(report_->title().isEmpty() ? QStringLiteral("Report Preview")
                                              : report_->title());
    buildControls();
    buildLayout();
    wireControls();

    resize(defaultWidth, defaultHeight);
    // The page's width fills the window. The zoom itself is worked out when
    // the page area gets its size (eventFilter): before the window is shown
    // the area has a placeholder size, and a fit to it is a thumbnail.
    {
        // Without the block, zoomChosen would run at once and fit the page to the placeholder
        // size.
        const QSignalBlocker block(cZoom);
        cZoom->setCurrentIndex(int(std::size(zoomChoices)) - 1);
    }
    // Also sets the buttons, the page box and the page count for the first time, which is why it
    // comes after all controls exist.
    showPage(0);
    scroll_->setFocus(Qt::OtherFocusReason);
}

void ReportPreview::buildControls() {
    bFirst = button("|<", "bFirst", this);
    bPrevious = button("<", "bPrevious", this);
    bNext = button(">", "bNext", this);
    bLast = button(">|", "bLast", this);
    bFirst->setAccessibleName("First Page");
    bPrevious->setAccessibleName("Previous Page");
    bNext->setAccessibleName("Next Page");
    bLast->setAccessibleName("Last Page");
    for (QPushButton* b : {bFirst, bPrevious, bNext, bLast})
        b->setMaximumWidth(36);
    tPage = new QSpinBox(this);
    tPage->setObjectName("tPage");
    // The box counts from 1 while page_ counts from 0. The upper end is kept at 1 or more, so a
    // report without pages still has a valid range.
    tPage->setRange(1, std::max(1, pageCount()));
    tPage->setAccessibleName("Page");
    lPages = new QLabel(this);
    lPages->setObjectName("lPages");
    lPages->setBuddy(tPage);
    cZoom = new QComboBox(this);
    cZoom->setObjectName("cZoom");
    cZoom->setAccessibleName("Zoom");
    for (const auto& z : zoomChoices)
        cZoom->addItem(z.caption);
    // Never squeezed below its longest text ("Page Width") by a narrow window.
    cZoom->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Taken after the entries were added, since the size hint is worked out from them.
    cZoom->setMinimumWidth(cZoom->sizeHint().width());
    cZoom->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    bPrint = button("&Print", "bPrint", this);
    bSavePdf = button("Save as PDF", "bSavePdf", this);
    bExport = button("&Export...", "bExport", this);
    bClose = button("&Close", "bClose", this);
    lStatus = new QLabel(this);
    lStatus->setObjectName("lStatus");
    lStatus->setWordWrap(true); // a long message must not widen the window
}

void ReportPreview::buildLayout() {
    // Paging and zoom above the page, the actions below it beside the
    // status: in one row they do not fit the 600 pixels report windows ask
    // for, and the zoom box would be cut.
    auto* bar = new QHBoxLayout;
    bar->addWidget(bFirst);
    bar->addWidget(bPrevious);
    bar->addWidget(tPage);
    bar->addWidget(lPages);
    bar->addWidget(bNext);
    bar->addWidget(bLast);
    bar->addSpacing(12);
    bar->addWidget(cZoom);
    bar->addStretch();
    auto* actions = new QHBoxLayout;
    actions->addWidget(lStatus, 1);
    actions->addWidget(bPrint);
    actions->addWidget(bSavePdf);
    actions->addWidget(bExport);
    actions->addWidget(bClose);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("pageArea");
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    // setWidget hands the view to the scroll area, which deletes it.
    view_ = new PageView(*report_, scroll_);
    scroll_->setWidget(view_);
    // The page takes the keys first, so that paging works as soon as the
    // window opens; the fit follows the area's real size.
    scroll_->setFocusPolicy(Qt::StrongFocus);
    scroll_->installEventFilter(this);
    setFocusProxy(scroll_);

    // Tab follows the eye: the paging row, the zoom, the page, the actions.
    QWidget* order[] = {bFirst,  bPrevious, tPage,    bNext,   bLast, cZoom,
                        scroll_, bPrint,    bSavePdf, bExport, bClose};
    // setTabOrder links just two widgets, so the chain is built pair by pair; each link starts
    // where the one before ended.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    auto* layout = new QVBoxLayout(this);
    // The placement the job asks for wins over the controls' preferred room.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);
    layout->addLayout(actions);
}

void ReportPreview::wireControls() {
    connect(bFirst, &QPushButton::clicked, this, [this] { showPage(0); });
    // May ask for page -1 or one past the end; showPageAt brings it back into range.
    connect(bPrevious, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(bNext, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(bLast, &QPushButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(tPage, &QSpinBox::valueChanged, this, [this](int v) { showPage(v - 1); });
    connect(cZoom, &QComboBox::currentIndexChanged, this, [this](int i) { zoomChosen(i); });
    connect(bPrint, &QPushButton::clicked, this, &ReportPreview::print);
    connect(bSavePdf, &QPushButton::clicked, this, &ReportPreview::saveAsPdf);
    connect(bExport, &QPushButton::clicked, this, &ReportPreview::exportRecords);
    connect(bClose, &QPushButton::clicked, this, &QWidget::close);

    // The three choosers are replaceable callables, so exportRecords, saveAsPdf and print can run
    // with another source of answers than a dialog. For the two paths, an empty string means the
    // user backed out.
    chooseExportPath = [this] {
        // completeBaseName removes only the last suffix: "List.v2.rpt" suggests "List.v2.xlsx".
        const QString suggested = QDir::home().filePath(
            QFileInfo(report_->definition.fileName).completeBaseName() + ".xlsx");
        return QFileDialog::getSaveFileName(this, "Export", suggested,
                                            "Excel workbook (*.xlsx);;CSV, UTF-8 (*.csv)");
    };

    choosePdfPath = [this] {
        return QFileDialog::getSaveFileName(this, "Save as PDF", proposedPdfPath(),
                                            "PDF files (*.pdf)");
    };
    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, pageCount());
        return dialog.exec() == QDialog::Accepted;
    };
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::pageCount() const {
    return report_->pageCount();
}

void ReportPreview::place(const PreviewPlacement& p) {
    // A value not given keeps what the window has. With neither left nor top the window is not
    // moved at all; with only left at 40 it goes to x 40 and keeps its y.
    resize(p.width.value_or(width()), p.height.value_or(height()));
    if (p.left || p.top)
        move(p.left.value_or(x()), p.top.value_or(y()));
}

void ReportPreview::showPage(int page) {
    showPageAt(page, false);
}

void ReportPreview::showPageAt(int page, bool atBottom) {
    // In a report of 10 pages, 10 becomes 9 and -1 becomes 0. Without pages the inner max keeps
    // the upper bound at 0, so the result is 0.
    page_ = std::clamp(page, 0, std::max(0, pageCount() - 1));
    view_->show(page_, zoom_);
    updateControls();
    // Read after view_->show, because the bar's range follows the size of the view. Paging
    // backwards asks for the bottom, so reading continues where the earlier page ends.
    QScrollBar* bar = scroll_->verticalScrollBar();
    bar->setValue(atBottom ? bar->maximum() : bar->minimum());
}

// Changes only the size of the page shown: page and controls stay as they are.
void ReportPreview::setZoom(qreal zoom) {
    zoom_ = std::clamp<qreal>(zoom, 0.1, 8.0);
    view_->show(page_, zoom_);
}

qreal ReportPreview::pageWidthZoom() const {
    // From the area's own width less its frame and room for the vertical
    // bar, which a page fitted to the width nearly always needs: taking the
    // viewport's width instead would change the fit as the bar comes and
    // goes.
    const QStyle* style = scroll_->style();
    const int bar =
        style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_->verticalScrollBar());
    // The 2 * 12 is PageView's pad on both sides and has to change with it. A contents width of
    // 840 with a bar of 16 leaves 840 - 16 - 24 = 800, so a page 600 wide gets a zoom of about
    // 1.33.
    const qreal available = scroll_->contentsRect().width() - bar - 2 * 12;
    // An area narrower than the bar and the margins would give a zero or negative zoom; the floor
    // equals the lower limit in setZoom.
    return std::max<qreal>(0.1, available / report_->layout.page.width());
}

void ReportPreview::zoomChosen(int index) {
    // A combo box reports -1 when it has no current entry.
    if (index < 0 || index >= int(std::size(zoomChoices)))
        return;
    // Remembered so that later resizes fit the page again; choosing a fixed percentage ends that.
    fitWidth_ = zoomChoices[index].zoom == 0;
    setZoom(fitWidth_ ? pageWidthZoom() : zoomChoices[index].zoom);
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* e) {
    if (watched == scroll_) {
        // The event is not consumed, so the area still lays itself out. The new zoom alters the
        // view inside, not the area's own width, so it does not set off another fit.
        if (e->type() == QEvent::Resize && fitWidth_)
            setZoom(pageWidthZoom());
        // Before the area scrolls with them.
        if (e->type() == QEvent::KeyPress && pagingKey(static_cast<QKeyEvent*>(e)))
            return true;
    }
    return QWidget::eventFilter(watched, e);
}

bool ReportPreview::pagingKey(QKeyEvent* e) {
    // The keypad's Page and Home keys carry an extra modifier, which is masked out so that they
    // work like the others. Ctrl is accepted with the same effect; combinations with Shift or Alt
    // are left to others.
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier && mods != Qt::ControlModifier)
        return false;
    QScrollBar* bar = scroll_->verticalScrollBar();
    switch (e->key()) {
    case Qt::Key_PageDown:
        // Scrolls within the page first and turns it only from the bottom. With a maximum of 900
        // and a step of 500 the bar goes 0, 500, 900, and the next press opens the following page
        // at its top. At the end of the last page the key is still consumed, though nothing moves.
        if (bar->value() < bar->maximum())
            bar->setValue(bar->value() + bar->pageStep());
        else if (page_ + 1 < pageCount())
            showPageAt(page_ + 1, false);
        return true;
    case Qt::Key_PageUp:
        if (bar->value() > bar->minimum())
            bar->setValue(bar->value() - bar->pageStep());
        else if (page_ > 0)
            showPageAt(page_ - 1, true);
        return true;
    case Qt::Key_Home:
        // Home and End go to the first and last page of the report, each at its top.
        showPageAt(0, false);
        return true;
    case Qt::Key_End:
        showPageAt(pageCount() - 1, false);
        return true;
    default:
        return false;
    }
}

void ReportPreview::updateControls() {
    const int n = pageCount();
    bFirst->setEnabled(page_ > 0);
    bPrevious->setEnabled(page_ > 0);
    // With no pages page_ is 0 and n is 0, so all four buttons are disabled.
    bNext->setEnabled(page_ + 1 < n);
    bLast->setEnabled(page_ + 1 < n);
    // Setting the box would otherwise signal a change and call showPage again in the middle of the
    // page change that led here.
    const QSignalBlocker block(tPage);
    tPage->setValue(page_ + 1);
    lPages->setText(QString("of %1").arg(n));
}

void ReportPreview::keyPressEvent(QKeyEvent* e) {
    // Keys the focused control did not take (the buttons, the zoom box).
    if (pagingKey(e))
        return;
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ReportPreview::print() {
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        lStatus->setText(
            "No printer is installed on this computer. Use \"Save as PDF\" to keep the report.");
        return;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter().isNull() ? QPrinterInfo()
                                                             : QPrinterInfo::defaultPrinter(),
                     QPrinter::HighResolution);
    // From the laid-out page: a layout too wide for portrait may be turned.
    const QSizeF page = report_->layout.page;
    // Set before the dialog opens, so it is a proposal the user can still alter there.
    printer.setPageOrientation(page.width() > page.height() ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait);
    printer.setDocName(windowTitle());
    if (!choosePrinter(printer))
        return;
    // Has to come before printPages, which takes the device's width and height as its target: with
    // the full page set, they cover the paper and not just the printable area.
    printer.setFullPage(true);
    // The dialog's page range is 1-based; 0 means every page.
    const int first = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int last = printer.toPage() > 0 ? printer.toPage() - 1 : pageCount() - 1;
    if (printPages(printer, first, last))
        lStatus->setText("Sent to " + printer.printerName() + ".");
    else
        lStatus->setText("Printing was cancelled.");
}

bool ReportPreview::printPages(QPagedPaintDevice& device, int first, int last) {
    // The end is limited first and the start then limited to it, so the range is never reversed:
    // in 10 pages, 12 to 20 becomes index 9 to 9, one page.
    last = std::clamp(last, 0, pageCount() - 1);
    first = std::clamp(first, 0, last);
    QPainter painter(&device);
    // The painter is inactive when the device could not be started; nothing has been drawn then.
    if (!painter.isActive())
        return false;
    QProgressDialog progress("Printing page 1 of " + QString::number(last - first + 1) + "...",
                             "Cancel", 0, last - first + 1, this);
    progress.setObjectName("progress");
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(progressDelay);
    progress.setAutoReset(false);
    // The whole device area in its own units; each page is drawn into this same rectangle.
    const QRectF target(0, 0, device.width(), device.height());
    for (int p = first; p <= last; ++p) {
        progress.setLabelText(
            QString("Printing page %1 of %2...").arg(p - first + 1).arg(last - first + 1));
        progress.setValue(p - first); // lets the Cancel button be pressed
        if (progress.wasCanceled()) {
            // Only a QPrinter can abort its job; other paged devices are simply ended, with the
            // pages drawn so far.
            if (auto* printer = dynamic_cast<QPrinter*>(&device))
                printer->abort();
            painter.end();
            return false;
        }
        // The device starts with a page ready, so a new one is asked for only between pages. Doing
        // it for the first as well would put out an empty sheet in front.
        if (p > first)
            device.newPage();
        ReportDocument::drawPage(*report_, p, painter, target);
    }
    progress.setValue(last - first + 1);
    // The result also covers finishing the output, so a failure at the very end is not reported as
    // success.
    return painter.end();
}

namespace {
// Where this user keeps PDFs: the user's own settings, not the office's database.
constexpr char pdfFolderKey[] = "preview/pdfFolder";
QString lastPdfFolder() {
    return QSettings(QSettings::UserScope, "Dalvoria", "Dalvoria").value(pdfFolderKey).toString();
}
void rememberPdfFolder(const QString& folder) {
    QSettings(QSettings::UserScope, "Dalvoria", "Dalvoria").setValue(pdfFolderKey, folder);
}
} // namespace

QString ReportPreview::proposedPdfPath() const {
    QString name = report_->documentName;
    if (name.isEmpty())
        name = QFileInfo(report_->definition.fileName).completeBaseName();
    const QString folder = lastPdfFolder();
    // The remembered folder may have been removed or be on a drive no longer attached; the home
    // folder is used then.
    const QDir dir = !folder.isEmpty() && QFileInfo(folder).isDir() ? QDir(folder) : QDir::home();
    return dir.filePath(name + ".pdf");
}

void ReportPreview::saveAsPdf() {
    const QString path = choosePdfPath();
    if (path.isEmpty())
        return;
    // Writing a long report takes a while: show how far it is, and let the
    // user stop it (nothing is written then).
    QProgressDialog progress("Saving the report as PDF...", "Cancel", 0, pageCount(), this);
    progress.setObjectName("progress");
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    // Above 20 pages the dialog appears at once; a shorter report shows it only if saving takes
    // over two seconds.
    progress.setMinimumDuration(pageCount() > 20 ? 0 : 2000);
    // The total comes from the renderer and is set before the value, so the bar has the right
    // scale. Processing events is what lets a click on Cancel arrive; returning false then asks
    // the renderer to stop.
    const RenderProgress step = [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    try {
        // Whole or not at all, as every file the program writes.
        writeOutputFile(path, ReportDocument::pdf(*report_, step));
        lStatus->setText("Saved as " + QDir::toNativeSeparators(path) + ".");
        // Reached only after a successful write, so a folder that could not be written to is not
        // proposed next time.
        rememberPdfFolder(QFileInfo(path).absolutePath());
    } catch (const ReportError& e) {
        if (e.number() == rerr::Cancelled)
            lStatus->setText("Saving as PDF was cancelled; nothing was written.");
        else
            lStatus->setText(
                QString("There has been an error %1 %2").arg(e.number()).arg(e.description()));
    }
}

void ReportPreview::exportRecords() {
    QString path = chooseExportPath();
    if (path.isEmpty())
        return;
    const bool csv = path.endsWith(".csv", Qt::CaseInsensitive);
    // Any ending other than the two known ones gets the suffix added: "list" becomes "list.xlsx"
    // and "list.xls" becomes "list.xls.xlsx". Case does not matter, so "A.CSV" is written as CSV.
    if (!csv && !path.endsWith(".xlsx", Qt::CaseInsensitive))
        path += ".xlsx";
    // Points at the report's own rows rather than copying them; report_ keeps them in place while
    // the file is written.
    const SheetTable table{report_->title(), report_->xlsCaptions, &report_->xlsRows};
    try {
        if (csv)
            writeCsv(path, table);
        else
            writeXlsx(path, table);
        lStatus->setText("Exported to " + QDir::toNativeSeparators(path) + ".");
    } catch (const ReportError& e) {
        lStatus->setText(
            QString("There has been an error %1 %2").arg(e.number()).arg(e.description()));
    }
}

int PreviewPresenter::preview(std::shared_ptr<const RenderedReport> report,
                              const PreviewPlacement& placement) {
    // Has no parent and is not kept: it deletes itself on closing. It is placed before it is
    // shown, so it does not jump, and the call returns while the window is still open.
    auto* w = new ReportPreview(std::move(report));
    w->place(placement);
    w->show();
    return 0;
}

void installReportPreview() {
    // Static because its address is handed to install and has to stay valid after this function
    // returns.
    static PreviewPresenter presenter;
    ReportPresenter::install(&presenter);
}

void installGridExport() {
    // Gives the ui side a way to write sheets without calling the report code by name. The hook
    // returns an empty string for success and the error text otherwise, so no ReportError passes
    // into the caller.
    ui::writeGridTable = [](const ui::GridTable& grid, const QString& path) -> QString {
        std::vector<std::vector<XlsValue>> rows;
        rows.reserve(grid.rows.size());
        for (const auto& r : grid.rows) {
            std::vector<XlsValue> row;
            row.reserve(r.size());
            for (const QVariant& v : r)
                row.push_back(sheetValue(v));
            rows.push_back(std::move(row));
        }
        try {
            // The table holds a pointer to rows, which therefore must live until the write has
            // returned.
            writeSheetFile(path, SheetTable{grid.title, grid.captions, &rows});
            return {};
        } catch (const ReportError& e) {
            return QString("There has been an error %1 %2").arg(e.number()).arg(e.description());
        }
    };
}

} // namespace dalvoria::reports
