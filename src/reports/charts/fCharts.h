#pragma once

// Reports > Charts...: the sales and pax by month against the year before,
// the pax by tour, the top agencies by sales and commission, and the load
// factor by tour and weekday, for a period typed in; the chart shown is
// exported to PNG, SVG or PDF, or printed.

#include "ChartBuild.h"
#include "ui/Window.h"

QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE
class QPrinter;
class QPushButton;
class QTabWidget;

namespace dalvoria::ui {
class MaskedDateEdit;
}

namespace dalvoria::reportcharts {

class fCharts : public ui::Window {
    Q_OBJECT
public:
    explicit fCharts(QWidget* parent = nullptr);

    // Reads the period's figures again and rebuilds every chart.
    void showPeriod(const Period& p);
    Period period() const { return period_; }
    QChart* chart(ChartKind kind) const;
    ChartKind shownChart() const;
    void showChart(ChartKind kind);
    // Writes the chart shown; the failure's words, if any, are also told.
    bool exportShown(ChartFormat format, const QString& path);
    // Prints the chart shown on a printer already chosen, filling its page.
    void printShown(QPrinter& printer);

    ui::MaskedDateEdit* tFrom;
    ui::MaskedDateEdit* tTo;
    QPushButton* bShow;
    QTabWidget* tCharts;
    QPushButton* bPng;
    QPushButton* bSvg;
    QPushButton* bPdf;
    QPushButton* bPrint;
    QPushButton* bClose;

private:
    void showTypedPeriod();
    void askAndExport(ChartFormat format);
    void print();

    std::vector<QChartView*> views_;
    Period period_;
};

} // namespace dalvoria::reportcharts
