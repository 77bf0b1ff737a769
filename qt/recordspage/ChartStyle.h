// What the page's charts share: the view, the axis of steps along the
// bottom (a caption at every few steps, so a year of days stays readable),
// a counting axis with round ticks.
#pragma once

#include <QCategoryAxis>
#include <QStringList>
#include <QValueAxis>
#include <vector>

class QAbstractSeries;
class QChart;
class QChartView;

namespace qtui {

QChartView* chartView(const QString& objectName, const QString& accessibleName);

// A new empty chart in the page's style. Each period gets charts of its
// own: axes swapped on a chart already shown leave traces behind.
QChart* newChart();
// Puts a new chart into a view, and lets the old one go.
void showChart(QChartView* view, QChart* chart);

// Steps 0 … n-1 along the bottom, captioned at most about `labels` times.
QCategoryAxis* stepAxis(const QStringList& captions, int labels = 10);

// 0 to top (at least `least`), ticks at 1, 2 or 5 times a power of ten.
QValueAxis* countAxis(double top, double least, const QString& title, const char* format = "%d");

// Lines charts stacked one above the other up the same steps: each chart's
// left margin widened so that their plots start at the same place.
void alignPlots(const std::vector<QChart*>& charts);

// Fitted to the values low to high (no higher than ceiling), ticks as
// countAxis's: a rate from 87 % to 94 % fills the plot instead of lying
// flat at its top. The tick labels say where it starts.
QValueAxis* rangeAxis(double low, double high, double ceiling, const QString& title,
                      const char* format = "%d");

// Puts the series on a new chart, each on both axes.
void addSeries(QChart* chart, const std::vector<QAbstractSeries*>& series, QAbstractAxis* across,
               QAbstractAxis* up);

}  // namespace qtui
