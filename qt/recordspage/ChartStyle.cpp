/*
 * Builds the charts of the records page and their axes so that all of them look alike. A chart
 * comes from newChart(); stepAxis() and countAxis() or rangeAxis() build its axes, and addSeries()
 * attaches those axes and the series. alignPlots() then evens out the left margins of stacked
 * charts. Tick spacing on both value axes comes from roundInterval(), so ticks always fall on 1, 2
 * or 5 times a power of ten.
 */
#include "qt/recordspage/ChartStyle.h"

#include <QAbstractSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace qtui {
namespace {

// Aims for about five ticks. For top 37, rough is 7.4 and power is 1; neither 1, 2 nor 5 reaches
// 7.4, so the interval is 10. For top 87, rough is 17.4 and power is 10, giving 20. For top 0, the
// candidate step 0.2 is raised to 1, because the interval never drops below one.
double roundInterval(double top) {
  const double rough = std::max(top, 1.0) / 5.0;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double step : {1.0, 2.0, 5.0})
    if (step * power >= rough) return std::max(step * power, 1.0);
  return std::max(10.0 * power, 1.0);
}

}  // namespace

QChart* newChart() {
  auto* chart = new QChart;
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setBackgroundRoundness(0);
  chart->setMargins(QMargins(4, 4, 4, 4));
  return chart;
}

void showChart(QChartView* view, QChart* chart) {
  QChart* old = view->chart();
  view->setChart(chart);
  // The view gives up ownership of its previous chart without deleting it, so it is deleted here,
  // after the view no longer shows it.
  delete old;
}

QChartView* chartView(const QString& objectName, const QString& accessibleName) {
  auto* view = new QChartView(newChart());
  view->setObjectName(objectName);
  view->setAccessibleName(accessibleName);
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumSize(320, 200);
  return view;
}

QCategoryAxis* stepAxis(const QStringList& captions, int labels) {
  auto* axis = new QCategoryAxis;
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  const auto count = static_cast<int>(captions.size());
  // Each step sits in the middle of its category. With no captions the range is still -0.5 to 0.5,
  // so the axis is never empty.
  axis->setRange(-0.5, std::max(count, 1) - 0.5);
  // Rounds up: 30 captions with 10 labels give every 3; 5 captions give every 1.
  const int every = std::max(1, (count + labels - 1) / labels);
  // Counted back from the newest step, so today always has its caption.
  for (int i = (count - 1) % every; i < count; i += every) axis->append(captions[i], i);
  axis->setGridLineVisible(false);
  return axis;
}

QValueAxis* countAxis(double top, double least, const QString& title, const char* format) {
  auto* axis = new QValueAxis;
  const double interval = roundInterval(std::max(top, least));
  // Rounds the top up to a whole interval: top 37 and least 10 give interval 10 and a range of 0
  // to 40.
  axis->setRange(0, std::ceil(std::max(top, least) / interval) * interval);
  axis->setTickType(QValueAxis::TicksDynamic);
  // The anchor at 0 puts ticks on multiples of the interval, not offset from wherever the axis
  // starts.
  axis->setTickAnchor(0);
  axis->setTickInterval(interval);
  axis->setLabelFormat(format);
  axis->setTitleText(title);
  return axis;
}

namespace {

// The width of the widest label a value axis writes (its top, as a rule).
int valueLabelsWidth(QChart* chart) {
  const QList<QAbstractAxis*> axes = chart->axes(Qt::Vertical);
  auto* axis = axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.front());
  if (!axis) return 0;
  const QString format = axis->labelFormat();
  // A %d or %i format must be given an int, so the value is converted before formatting; any other
  // format gets the double.
  const bool whole = format.endsWith('d') || format.endsWith('i');
  int widest = 0;
  // Only the two ends are measured, since the widest label is one of them as a rule.
  for (double value : {axis->min(), axis->max()}) {
    const QString label =
        whole ? QString::asprintf(format.toLatin1().constData(), static_cast<int>(value))
              : QString::asprintf(format.toLatin1().constData(), value);
    widest = std::max(widest, QFontMetrics(axis->labelsFont()).horizontalAdvance(label));
  }
  return widest;
}

}  // namespace

void alignPlots(const std::vector<QChart*>& charts) {
  int widest = 0;
  for (QChart* chart : charts) widest = std::max(widest, valueLabelsWidth(chart));
  for (QChart* chart : charts) {
    QMargins margins = chart->margins();
    // The base 4 is newChart()'s margin. With a widest label of 30 and this chart's label of 20,
    // the left margin becomes 14, so both plots start at the same x.
    margins.setLeft(4 + widest - valueLabelsWidth(chart));
    chart->setMargins(margins);
  }
}

QValueAxis* rangeAxis(double low, double high, double ceiling, const QString& title,
                      const char* format) {
  // High below low means there are no values, and the axis then runs from 0 to the ceiling.
  if (high < low) return countAxis(0, ceiling, title, format);
  // At least a few points of room, so one steady figure is not a wild line.
  const double interval = roundInterval(std::max(high - low, 5.0));
  // From 87 to 94: the spread 7 gives interval 2, bottom floor(43.5)·2 = 86, top ceil(47)·2 = 94,
  // and the ceiling of 100 does not clip.
  const double bottom = std::max(0.0, std::floor(low / interval) * interval);
  double top = std::min(ceiling, std::ceil(high / interval) * interval);
  // When the ceiling clips the top down to the bottom, such as values all at 100 with ceiling 100,
  // the range is kept one interval tall.
  if (top <= bottom) top = bottom + interval;
  auto* axis = new QValueAxis;
  axis->setRange(bottom, top);
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(bottom);
  axis->setTickInterval(interval);
  axis->setLabelFormat(format);
  axis->setTitleText(title);
  return axis;
}

void addSeries(QChart* chart, const std::vector<QAbstractSeries*>& series, QAbstractAxis* across,
               QAbstractAxis* up) {
  // The bottom axis is added first, so its right-edge margin is set before the left axis and the
  // series are laid out.
  chart->addAxis(across, Qt::AlignBottom);
  // The newest step's caption is centred on the plot's right edge: room for
  // its right half, so that it never runs past the chart.
  if (auto* steps = qobject_cast<QCategoryAxis*>(across);
      steps && !steps->categoriesLabels().isEmpty()) {
    const int half =
        QFontMetrics(steps->labelsFont()).horizontalAdvance(steps->categoriesLabels().back()) / 2;
    QMargins margins = chart->margins();
    // Only ever widens the margin, keeping newChart()'s 4 or any larger value.
    margins.setRight(std::max(margins.right(), half + 2));
    chart->setMargins(margins);
  }
  chart->addAxis(up, Qt::AlignLeft);
  for (QAbstractSeries* s : series) {
    chart->addSeries(s);
    s->attachAxis(across);
    s->attachAxis(up);
  }
}

}  // namespace qtui
