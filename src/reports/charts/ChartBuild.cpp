/*
 * Turns booking figures into Qt charts and writes a chart out as a PNG, SVG or PDF file.
 * buildChart() picks the builder for the kind asked for; the builder reads its figures, fills the
 * series and ties them to axes, and buildChart() then rounds the visible value axes. exportChart()
 * takes a finished chart, has draw() paint it into memory in the chosen format, and hands the
 * bytes to the file writer in one piece. Nothing is kept between calls.
 */
#include "ChartBuild.h"

#include "data/WholeFile.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QValueAxis>

namespace dalvoria::reportcharts {

namespace {

QStringList monthNames() {
    QStringList names;
    // A fixed English locale, so the labels don't change with the machine's own language settings.
    const QLocale en(QLocale::English);
    for (int m = 1; m <= 12; ++m)
        names << en.monthName(m, QLocale::ShortFormat);
    return names;
}

QChart* newChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    // draw() resizes a chart and renders it at once; with animations on it could catch the bars
    // half way.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

// Whole names, upright: a clerk tells agencies and tours apart by them, and
// Qt Charts leaves out a slanted label that would reach past the axis's end
// (the first one, for long names).
void uprightNames(QBarCategoryAxis* axis) {
    axis->setLabelsAngle(-90);
    axis->setTruncateLabels(false);
}

// Bars for sales and lines for pax, the given year against the one before. Both byMonth() results
// have a slot for each month, zero where nothing was sold, so the two years line up without
// matching dates.
QChart* salesByMonth(int year) {
    const MonthFigures now = byMonth(year);
    const MonthFigures before = byMonth(year - 1);
    QChart* chart =
        newChart(QString("Sales and pax by month, %1 against %2").arg(year).arg(year - 1));
    auto* bars = new QBarSeries;
    auto* salesNow = new QBarSet(QString("Sales %1").arg(year));
    auto* salesBefore = new QBarSet(QString("Sales %1").arg(year - 1));
    auto* paxNow = new QLineSeries;
    paxNow->setName(QString("Pax %1").arg(year));
    auto* paxBefore = new QLineSeries;
    paxBefore->setName(QString("Pax %1").arg(year - 1));
    double top = 0, topPax = 0;
    for (int m = 0; m < 12; ++m) {
        *salesNow << now.sales[size_t(m)].toDouble();
        *salesBefore << before.sales[size_t(m)].toDouble();
        // The month's index, 0 to 11, is the x value; the hidden monthIndex axis below places it
        // over that month's bars.
        paxNow->append(m, double(now.pax[size_t(m)]));
        paxBefore->append(m, double(before.pax[size_t(m)]));
        top = std::max({top, now.sales[size_t(m)].toDouble(), before.sales[size_t(m)].toDouble()});
        topPax = std::max({topPax, double(now.pax[size_t(m)]), double(before.pax[size_t(m)])});
    }
    salesBefore->setColor(QColor(160, 180, 200));
    salesNow->setColor(QColor(0, 96, 96));
    // Sets stand side by side in the order they are appended, so the earlier year is the left bar
    // of each pair.
    bars->append(salesBefore);
    bars->append(salesNow);
    auto* months = new QBarCategoryAxis;
    months->append(monthNames());
    auto* money = new QValueAxis;
    money->setTitleText("Sales");
    money->setLabelFormat("%.0f");
    // A tenth of headroom above the tallest bar: a top of 200 gives 0 to 220. With no sales at all
    // the range is 0 to 1, as an axis from 0 to 0 would have no height.
    money->setRange(0, top > 0 ? top * 1.1 : 1);
    chart->addSeries(bars);
    chart->addAxis(months, Qt::AlignBottom);
    chart->addAxis(money, Qt::AlignLeft);
    // attachAxis() works only when the series and the axis are both in the chart, so the
    // addSeries() and addAxis() calls must come first.
    bars->attachAxis(months);
    bars->attachAxis(money);
    // The pax on an axis of their own, at the right, over the same months.
    auto* paxAxis = new QValueAxis;
    paxAxis->setTitleText("Pax");
    paxAxis->setLabelFormat("%.0f");
    paxAxis->setRange(0, topPax > 0 ? topPax * 1.1 : 1);
    // Lines need numeric x values, which the category axis doesn't offer. Month m's bars are
    // centred on m and reach half a unit to each side, so a range of -0.5 to 11.5 puts the point
    // for January (0) in the middle of January's bars.
    auto* monthIndex = new QValueAxis;
    monthIndex->setRange(-0.5, 11.5);
    monthIndex->setVisible(false);
    chart->addAxis(paxAxis, Qt::AlignRight);
    chart->addAxis(monthIndex, Qt::AlignBottom);
    for (QLineSeries* line : {paxBefore, paxNow}) {
        chart->addSeries(line);
        line->attachAxis(monthIndex);
        line->attachAxis(paxAxis);
    }
    paxBefore->setColor(QColor(200, 120, 40));
    paxNow->setColor(QColor(200, 30, 30));
    return chart;
}

// paxByTour() gives the largest first, but a horizontal bar chart puts its first category at the
// foot, so the rows are read backwards. Values and names are appended in the same pass, as a bar
// finds its name by position alone.
QChart* paxByTourChart(const Period& p) {
    const std::vector<TourPax> rows = paxByTour(p);
    QChart* chart = newChart("Pax by tour");
    auto* set = new QBarSet("Pax");
    set->setColor(QColor(0, 96, 96));
    QStringList tours;
    double top = 0;
    // Most passengers at the top of the chart.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        *set << double(it->pax);
        tours << it->tour;
        top = std::max(top, double(it->pax));
    }
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    auto* names = new QBarCategoryAxis;
    names->append(tours);
    names->setTruncateLabels(false);
    auto* count = new QValueAxis;
    count->setLabelFormat("%.0f");
    count->setRange(0, top > 0 ? top * 1.1 : 1);
    chart->addSeries(series);
    chart->addAxis(count, Qt::AlignBottom);
    chart->addAxis(names, Qt::AlignLeft);
    series->attachAxis(count);
    series->attachAxis(names);
    // With a single set the legend would only repeat the title.
    chart->legend()->hide();
    return chart;
}

QChart* topAgenciesChart(const Period& p) {
    // Without a count, the number of agencies is the default that topAgencies() declares.
    const std::vector<AgencySales> rows = topAgencies(p);
    QChart* chart = newChart("Top agencies by sales, with their commission");
    auto* sales = new QBarSet("Sales");
    sales->setColor(QColor(0, 96, 96));
    auto* commission = new QBarSet("Commission");
    commission->setColor(QColor(230, 150, 0));
    QStringList names;
    double top = 0;
    for (const AgencySales& a : rows) {
        *sales << a.sales.toDouble();
        *commission << a.commission.toDouble();
        names << a.agency;
        top = std::max(top, a.sales.toDouble());
    }
    auto* series = new QBarSeries;
    series->append(sales);
    series->append(commission);
    auto* x = new QBarCategoryAxis;
    x->append(names);
    uprightNames(x);
    auto* y = new QValueAxis;
    y->setLabelFormat("%.0f");
    y->setRange(0, top > 0 ? top * 1.1 : 1);
    chart->addSeries(series);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    return chart;
}

// The rows hold seven weekdays per tour, while the chart wants one set per weekday with a value
// per tour, so the loops turn the table round. Each set must run through the rows in the same
// order as the tour names.
QChart* loadFactorChart(const Period& p) {
    const std::vector<TourLoad> rows = loadFactor(p);
    QChart* chart = newChart("Load factor by tour and weekday (booked / seats, %)");
    auto* series = new QBarSeries;
    const QLocale en(QLocale::English);
    QStringList tours;
    for (const TourLoad& l : rows)
        tours << l.tour;
    for (int day = 0; day < 7; ++day) {
        // QLocale counts weekdays from 1 for Monday, loadFactor() from 0, hence day + 1.
        auto* set = new QBarSet(en.dayName(day + 1, QLocale::ShortFormat));
        for (const TourLoad& l : rows)
            *set << l.percent[size_t(day)];
        series->append(set);
    }
    auto* x = new QBarCategoryAxis;
    x->append(tours);
    uprightNames(x);
    auto* y = new QValueAxis;
    y->setLabelFormat("%.0f %%");
    // Starts at 100 so that a full tour reaches the same height whatever the others do. An
    // overbooked one lifts it: 120 % gives a range of 0 to 126 before rounding.
    double top = 100;
    for (const TourLoad& l : rows)
        for (double v : l.percent)
            top = std::max(top, v);
    y->setRange(0, top * 1.05);
    chart->addSeries(series);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    return chart;
}

// Draws the chart on a painter of the given page size.
void draw(QChart* chart, QPainter& painter, const QSizeF& size) {
    QGraphicsScene* scene = chart->scene();
    std::unique_ptr<QGraphicsScene> own;
    // A chart that is already in a scene is rendered from there. One without a scene is lent a
    // temporary one, since only a scene can render it.
    if (!scene) {
        own = std::make_unique<QGraphicsScene>();
        own->addItem(chart);
        scene = own.get();
    }
    const QRectF before = chart->geometry();
    chart->resize(size);
    painter.setRenderHint(QPainter::Antialiasing);
    scene->render(&painter, QRectF(QPointF(0, 0), size), chart->sceneBoundingRect());
    // The chart may be on show elsewhere, so it gets back the geometry it had before the export.
    chart->setGeometry(before);
    // A scene deletes the items it still holds, so the chart must be taken out before own goes; it
    // belongs to the caller.
    if (own)
        own->removeItem(chart);
}

} // namespace

QString chartTitle(ChartKind kind) {
    switch (kind) {
    case ChartKind::SalesByMonth:
        return "Sales and pax by month";
    case ChartKind::PaxByTour:
        return "Pax by tour";
    case ChartKind::TopAgencies:
        return "Top agencies";
    case ChartKind::LoadFactor:
        return "Load factor";
    }
    // Reached only with a value outside the enum.
    return {};
}

QChart* buildChart(ChartKind kind, const Period& p) {
    QChart* chart = nullptr;
    switch (kind) {
    case ChartKind::SalesByMonth:
        // Only the end of the period counts for this chart; its start is not used.
        chart = salesByMonth(p.to.year());
        break;
    case ChartKind::PaxByTour:
        chart = paxByTourChart(p);
        break;
    case ChartKind::TopAgencies:
        chart = topAgenciesChart(p);
        break;
    case ChartKind::LoadFactor:
        chart = loadFactorChart(p);
        break;
    }
    // Round ticks, once the series are on their axes.
    for (QAbstractAxis* axis : chart->axes())
        if (auto* values = qobject_cast<QValueAxis*>(axis); values && values->isVisible())
            values->applyNiceNumbers();
    return chart;
}

// The chart is laid out at 1000 by 600 in all three formats, so their proportions agree. Drawing
// goes to a memory buffer, and the path is not touched until the bytes are complete.
std::optional<QString> exportChart(QChart* chart, ChartFormat format, const QString& path) {
    const QSize size(1000, 600);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    switch (format) {
    case ChartFormat::Png: {
        QImage image(size, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it needs filling before anything is drawn.
        image.fill(Qt::white);
        QPainter painter(&image);
        draw(chart, painter, size);
        painter.end();
        image.save(&buffer, "PNG");
        break;
    }
    case ChartFormat::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(chart->title());
        QPainter painter(&svg);
        draw(chart, painter, size);
        // Ending the painter makes the generator write out the document, so it must come before
        // the buffer is closed. The same holds for the PDF below.
        painter.end();
        break;
    }
    case ChartFormat::Pdf: {
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setTitle(chart->title());
        pdf.setCreator("Dalvoria");
        QPainter painter(&pdf);
        // The viewport is in the PDF's device units, far finer than screen pixels. One factor,
        // taken from the width, serves both directions and keeps the shape: a width of 10000 gives
        // 10, and the chart covers 10000 by 6000, which fits the height of a landscape A4 page.
        const QRect page = painter.viewport();
        // Laid out at screen size, then scaled onto the page.
        painter.scale(double(page.width()) / size.width(), double(page.width()) / size.width());
        draw(chart, painter, size);
        painter.end();
        break;
    }
    }
    buffer.close();
    if (const auto failure = data::writeWholeFile(path, bytes))
        return failure->why;
    return std::nullopt;
}

} // namespace dalvoria::reportcharts
