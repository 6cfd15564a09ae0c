#include "ReportPreview.h"

#include "reports/engine/ReportDocument.h"
#include "reports/engine/ReportError.h"
#include "reports/engine/ReportJob.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace dalvoria::reports {

// Draws one page as paper on a grey desk, only the page shown, so that a
// report of thousands of pages opens at once.
class PageView : public QWidget {
public:
    PageView(const RenderedReport& report, QWidget* parent) : QWidget(parent), report_(report) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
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
    int page_ = -1;
    qreal zoom_ = 1;
};

namespace {

struct ZoomChoice {
    const char* caption;
    qreal zoom; // 0: the page's width fills the window
};
const ZoomChoice zoomChoices[] = {{"50%", 0.5},   {"75%", 0.75}, {"100%", 1.0},     {"125%", 1.25},
                                  {"150%", 1.5},  {"200%", 2.0}, {"Page Width", 0}};

QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(true); // Enter and Space press a focused button, as everywhere
    return b;
}

} // namespace

ReportPreview::ReportPreview(std::shared_ptr<const RenderedReport> report, QWidget* parent)
    : QWidget(parent, Qt::Window), report_(std::move(report)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName("ReportPreview");
    setWindowTitle(report_->title().isEmpty() ? QStringLiteral("Report Preview") : report_->title());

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
    bPrint = button("&Print", "bPrint", this);
    bSavePdf = button("Save as PDF", "bSavePdf", this);
    bClose = button("&Close", "bClose", this);
    lStatus = new QLabel(this);
    lStatus->setObjectName("lStatus");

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
    bar->addWidget(bPrint);
    bar->addWidget(bSavePdf);
    bar->addWidget(bClose);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("pageArea");
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView(*report_, scroll_);
    scroll_->setWidget(view_);

    auto* layout = new QVBoxLayout(this);
    // The placement the job asks for wins over the controls' preferred room.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);
    layout->addWidget(lStatus);

    connect(bFirst, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(bPrevious, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
    connect(bNext, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
    connect(bLast, &QPushButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(tPage, &QSpinBox::valueChanged, this, [this](int v) { showPage(v - 1); });
    connect(cZoom, &QComboBox::currentIndexChanged, this, [this](int i) { zoomChosen(i); });
    connect(bPrint, &QPushButton::clicked, this, &ReportPreview::print);
    connect(bSavePdf, &QPushButton::clicked, this, &ReportPreview::saveAsPdf);
    connect(bClose, &QPushButton::clicked, this, &QWidget::close);

    choosePdfPath = [this] {
        const QString suggested = QDir::home().filePath(QFileInfo(report_->definition.fileName).completeBaseName() + ".pdf");
        return QFileDialog::getSaveFileName(this, "Save as PDF", suggested, "PDF files (*.pdf)");
    };
    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, pageCount());
        return dialog.exec() == QDialog::Accepted;
    };

    resize(defaultWidth, defaultHeight);
    cZoom->setCurrentIndex(int(std::size(zoomChoices)) - 1); // the page's width fills the window
    showPage(0);
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::pageCount() const { return report_->pageCount(); }

void ReportPreview::place(const PreviewPlacement& p) {
    resize(p.width.value_or(width()), p.height.value_or(height()));
    if (p.left || p.top)
        move(p.left.value_or(x()), p.top.value_or(y()));
}

void ReportPreview::showPage(int page) {
    page_ = std::clamp(page, 0, std::max(0, pageCount() - 1));
    view_->show(page_, zoom_);
    updateControls();
}

void ReportPreview::setZoom(qreal zoom) {
    zoom_ = std::clamp<qreal>(zoom, 0.1, 8.0);
    view_->show(page_, zoom_);
}

qreal ReportPreview::pageWidthZoom() const {
    const qreal available = scroll_->viewport()->width() - 24 - scroll_->verticalScrollBar()->sizeHint().width();
    return std::max<qreal>(0.1, available / report_->layout.page.width());
}

void ReportPreview::zoomChosen(int index) {
    if (index < 0 || index >= int(std::size(zoomChoices)))
        return;
    fitWidth_ = zoomChoices[index].zoom == 0;
    setZoom(fitWidth_ ? pageWidthZoom() : zoomChoices[index].zoom);
}

void ReportPreview::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (fitWidth_)
        setZoom(pageWidthZoom());
}

void ReportPreview::updateControls() {
    const int n = pageCount();
    bFirst->setEnabled(page_ > 0);
    bPrevious->setEnabled(page_ > 0);
    bNext->setEnabled(page_ + 1 < n);
    bLast->setEnabled(page_ + 1 < n);
    const QSignalBlocker block(tPage);
    tPage->setValue(page_ + 1);
    lPages->setText(QString("of %1").arg(n));
}

void ReportPreview::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_PageDown:
        showPage(page_ + 1);
        return;
    case Qt::Key_PageUp:
        showPage(page_ - 1);
        return;
    case Qt::Key_Home:
        if (e->modifiers() & Qt::ControlModifier) {
            showPage(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (e->modifiers() & Qt::ControlModifier) {
            showPage(pageCount() - 1);
            return;
        }
        break;
    case Qt::Key_Escape:
        close();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(e);
}

void ReportPreview::print() {
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        lStatus->setText("No printer is installed on this computer. Use \"Save as PDF\" to keep the report.");
        return;
    }
    QPrinter printer(QPrinterInfo::defaultPrinter().isNull() ? QPrinterInfo() : QPrinterInfo::defaultPrinter(),
                     QPrinter::HighResolution);
    printer.setPageOrientation(report_->layout.landscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(windowTitle());
    if (!choosePrinter(printer))
        return;
    printer.setFullPage(true);
    // The dialog's page range is 1-based; 0 means every page.
    const int first = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int last = printer.toPage() > 0 ? printer.toPage() - 1 : -1;
    ReportDocument::print(*report_, printer, first, last);
    lStatus->setText("Sent to " + printer.printerName() + ".");
}

void ReportPreview::saveAsPdf() {
    const QString path = choosePdfPath();
    if (path.isEmpty())
        return;
    try {
        writeOutputFile(path, ReportDocument::pdf(*report_));
        lStatus->setText("Saved as " + QDir::toNativeSeparators(path) + ".");
    } catch (const ReportError& e) {
        lStatus->setText(QString("There has been an error %1 %2").arg(e.number()).arg(e.description()));
    }
}

int PreviewPresenter::preview(std::shared_ptr<const RenderedReport> report, const PreviewPlacement& placement) {
    auto* w = new ReportPreview(std::move(report));
    w->place(placement);
    w->show();
    return 0;
}

void installReportPreview() {
    static PreviewPresenter presenter;
    ReportPresenter::install(&presenter);
}

} // namespace dalvoria::reports
