/*
 * Shows the report charts on tabs, one view for each kind, for a period typed into two date
 * fields, and exports or prints the chart in front. showTypedPeriod checks the dates and calls
 * showPeriod, which builds the charts afresh and puts each into its view. views_, the tabs and
 * allCharts share one order, so the index of the current tab finds both the view and the kind.
 * askAndExport and print ask for the target first, then hand it to exportShown and printShown.
 */
#include "fCharts.h"

#include "data/DateText.h"
#include "data/DbError.h"
#include "ui/FormParts.h"
#include "ui/MaskedDateEdit.h"
#include "ui/Messages.h"
#include "ui/Twips.h"

#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace dalvoria::reportcharts {

fCharts::fCharts(QWidget* parent) : ui::Window(parent) {
    setObjectName("fCharts");
    setWindowTitle("Charts");

    auto* fromLabel = new QLabel("&From:", this);
    tFrom = ui::named(new ui::MaskedDateEdit(this), "tFrom");
    // The & in a label's text is a shortcut to its buddy; without one it would lead nowhere.
    fromLabel->setBuddy(tFrom);
    auto* toLabel = new QLabel("&To:", this);
    tTo = ui::named(new ui::MaskedDateEdit(this), "tTo");
    toLabel->setBuddy(tTo);
    bShow = ui::makeButton("bShow", "&Show", this);
    tCharts = ui::named(new QTabWidget(this), "tCharts");
    for (ChartKind kind : allCharts) {
        auto* view = new QChartView(tCharts);
        view->setRenderHint(QPainter::Antialiasing);
        view->setAccessibleName(chartTitle(kind));
        views_.push_back(view);
        tCharts->addTab(view, chartTitle(kind));
    }
    bPng = ui::makeButton("bPng", "PN&G...", this);
    bPng->setAccessibleName("Export to PNG");
    bSvg = ui::makeButton("bSvg", "S&VG...", this);
    bSvg->setAccessibleName("Export to SVG");
    bPdf = ui::makeButton("bPdf", "P&DF...", this);
    bPdf->setAccessibleName("Export to PDF");
    bPrint = ui::makeButton("bPrint", "&Print...", this);
    bClose = ui::makeButton("bClose", "Close", this);

    auto* top = new QHBoxLayout;
    top->addWidget(fromLabel);
    top->addWidget(tFrom);
    top->addWidget(toLabel);
    top->addWidget(tTo);
    top->addWidget(bShow);
    top->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(tCharts, 1);
    outer->addLayout(ui::buttonRow({bPng, bSvg, bPdf, bPrint, bClose}));
    resize(1000, 640);
    // Below the main window's toolbar, as the other windows of its menu.
    ui::placeWindow(this, {.top = 1500, .left = 90});

    connect(bShow, &QPushButton::clicked, this, &fCharts::showTypedPeriod);
    connect(bPng, &QPushButton::clicked, this, [this] { askAndExport(ChartFormat::Png); });
    connect(bSvg, &QPushButton::clicked, this, [this] { askAndExport(ChartFormat::Svg); });
    connect(bPdf, &QPushButton::clicked, this, [this] { askAndExport(ChartFormat::Pdf); });
    connect(bPrint, &QPushButton::clicked, this, &fCharts::print);
    connect(bClose, &QPushButton::clicked, this, [this] { close(); });

    const int year = QDate::currentDate().year();
    // Writes to the date fields and the views, so it has to come after they are made.
    showPeriod({QDate(year, 1, 1), QDate(year, 12, 31)});
}

void fCharts::showPeriod(const Period& p) {
    period_ = p;
    tFrom->showDate(p.from);
    tTo->showDate(p.to);
    for (size_t i = 0; i < views_.size(); ++i) {
        QChart* chart = nullptr;
        try {
            // Built before the view is touched: when the figures cannot be read, this view keeps
            // the chart it had.
            chart = buildChart(allCharts[i], p);
        } catch (const data::DbError& e) {
            ui::Messages::error(e);
            return;
        }
        // setChart leaves the previous chart to the caller, so it is fetched first and deleted
        // once the view has let go of it.
        QChart* old = views_[i]->chart();
        views_[i]->setChart(chart);
        delete old;
    }
}

QChart* fCharts::chart(ChartKind kind) const {
    // Needs the enum's values to count up from 0 in the order of allCharts, as showChart does for
    // the tabs.
    return views_[size_t(kind)]->chart();
}

ChartKind fCharts::shownChart() const {
    return allCharts[tCharts->currentIndex()];
}

void fCharts::showChart(ChartKind kind) {
    tCharts->setCurrentIndex(int(kind));
}

void fCharts::showTypedPeriod() {
    const auto from = tFrom->date();
    const auto to = tTo->date();
    // A period of one day passes; an end before its start is refused like a missing date.
    if (!from || !to || *to < *from) {
        ui::Messages::information(
            "Please enter a valid date, using the following format: 6/15/99 ");
        return;
    }
    showPeriod({*from, *to});
}

bool fCharts::exportShown(ChartFormat format, const QString& path) {
    if (const auto failure = exportChart(chart(shownChart()), format, path)) {
        ui::Messages::information(*failure);
        return false;
    }
    return true;
}

void fCharts::askAndExport(ChartFormat format) {
    // Both tables are indexed by the format's number, so they keep the order Png, Svg, Pdf.
    static const char* const filters[] = {"PNG image (*.png)", "SVG drawing (*.svg)",
                                          "PDF document (*.pdf)"};
    static const char* const endings[] = {".png", ".svg", ".pdf"};
    QString path = QFileDialog::getSaveFileName(this, "Export Chart", {}, filters[int(format)]);
    if (path.isEmpty())
        return;
    // For SVG, "sales" becomes "sales.svg", "sales.SVG" stays as typed and "sales.png" becomes
    // "sales.png.svg".
    if (!path.endsWith(endings[int(format)], Qt::CaseInsensitive))
        path += endings[int(format)];
    exportShown(format, path);
}

void fCharts::print() {
    QPrinter printer;
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printShown(printer);
}

void fCharts::printShown(QPrinter& printer) {
    QPainter painter(&printer);
    QChartView* view = views_[size_t(shownChart())];
    // The view's own proportions, as large as the page takes.
    QSize size = view->size();
    // A view of 1000 x 500 on a page of 3000 x 2000 is drawn at 3000 x 1500: the width runs out
    // first.
    size.scale(painter.viewport().size(), Qt::KeepAspectRatio);
    view->render(&painter, QRectF(QPointF(0, 0), size), view->rect());
}

} // namespace dalvoria::reportcharts
