// What the page's charts share: the view, the axis of steps along the
// bottom (a caption at every few steps, so a year of days stays readable),
// a counting axis with round ticks, and swapping a chart's series for new
// ones when the period changes.
#pragma once

#include <QStringList>
#include <vector>

class QAbstractAxis;
class QAbstractSeries;
class QCategoryAxis;
class QChart;
class QChartView;
class QValueAxis;

namespace qtui {

QChartView* chartView(const QString& objectName, const QString& accessibleName);

// Steps 0 … n-1 along the bottom, captioned at most about `labels` times.
QCategoryAxis* stepAxis(const QStringList& captions, int labels = 10);

// 0 to top (at least `least`), ticks at 1, 2 or 5 times a power of ten.
QValueAxis* countAxis(double top, double least, const QString& title, const char* format = "%d");

void replaceSeries(QChart* chart, const std::vector<QAbstractSeries*>& series, QAbstractAxis* across,
                   QAbstractAxis* up);

}  // namespace qtui
