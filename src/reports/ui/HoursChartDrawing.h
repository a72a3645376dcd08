#pragma once

#include "reports/HoursChart.h"

#include <QByteArray>
#include <QSize>
#include <QString>

class QChart;

namespace tempolog {

// The size a saved picture has: what a page or a slide shows whole.
inline const QSize kChartPictureSize(1000, 600);

// The picture as Qt Charts shows it: stacked bars by client, the legend
// naming each client with its total hours. The caller owns the chart.
QChart *newHoursChart(const HoursChart &chart);

// The picture as a file's bytes, drawn at kChartPictureSize.
QByteArray hoursChartSvg(const HoursChart &chart);
QByteArray hoursChartPng(const HoursChart &chart);

// SVG for a name ending in ".svg" (in any case), else PNG, the saved kind.
QByteArray hoursChartFile(const HoursChart &chart, const QString &fileName);

} // namespace tempolog
