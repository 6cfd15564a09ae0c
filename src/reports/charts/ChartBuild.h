#pragma once

// The four charts, built from their figures (ChartFigures.h), and what
// the window writes of one: PNG, SVG or PDF, or a printout.

#include "ChartFigures.h"

#include <QString>
#include <optional>

QT_BEGIN_NAMESPACE
class QChart;
class QPainter;
QT_END_NAMESPACE

namespace dalvoria::reportcharts {

enum class ChartKind { SalesByMonth, PaxByTour, TopAgencies, LoadFactor };
inline constexpr ChartKind allCharts[] = {ChartKind::SalesByMonth, ChartKind::PaxByTour,
                                          ChartKind::TopAgencies, ChartKind::LoadFactor};
QString chartTitle(ChartKind kind);

// Reads the figures for the period and builds the chart (the caller owns
// it). Sales by month compares the year the period ends in with the one
// before.
QChart* buildChart(ChartKind kind, const Period& p);

enum class ChartFormat { Png, Svg, Pdf };
// Draws the chart into a file of the format, whole or not at all; the
// failure's words when it could not be written.
std::optional<QString> exportChart(QChart* chart, ChartFormat format, const QString& path);

} // namespace dalvoria::reportcharts
