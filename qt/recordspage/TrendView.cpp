/*
 * Draws the trend section: each TrendMeasure gets its own chart, with one line per drill kind
 * across the period's steps, and a table lists the same points. drawTrend maps each point's start
 * day to a step index, so the x axis counts steps rather than days, and it tracks the highest and
 * lowest values for the value axis. show builds both charts afresh on every call, aligns their
 * plot areas, hands them to the two chart views and refills the table.
 */
#include "qt/recordspage/TrendView.h"

#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLegend>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "qt/recordspage/ChartStyle.h"
#include "qt/recordspage/FigureText.h"
#include "qt/recordspage/KindCaptions.h"

namespace qtui {

void drawTrend(QChart* chart, const TrendMeasure& measure, const records::ProgressFigures& figures,
               const records::ProgressPeriod& period, int labels) {
  // One step and one caption per step between the figures' first and last day, in order, as
  // lower_bound below needs.
  const std::vector<records::Day> steps = records::steps(period.trend, figures.first, figures.last);
  QStringList captions;
  for (records::Day start : steps)
    captions << QString::fromStdString(records::stepCaption(period.trend, start));

  std::vector<QAbstractSeries*> series;
  // bottom starts at least (100 for the rate), so it drops to the lowest value seen; top starts at
  // 0 and rises to the highest. Rates of 80 and 95 give bottom 80 and top 95.
  double top = 0, bottom = measure.least;
  for (const records::TrendLine& line : figures.trend) {
    auto* path = new QLineSeries;
    path->setName(kindCaption(line.kind));
    QPen pen(kindColour(line.kind), 2.5);
    path->setPen(pen);
    // A single point has no line to show it: every point is also marked.
    path->setPointsVisible(true);
    for (const records::TrendPoint& point : line.points) {
      // The x value is the index of the first step not before the point's start.
      const auto at = std::lower_bound(steps.begin(), steps.end(), point.start) - steps.begin();
      const double value = measure.value(point);
      path->append(static_cast<qreal>(at), value);
      top = std::max(top, value);
      bottom = std::min(bottom, value);
    }
    series.push_back(path);
  }
  const QString unit = QString::fromUtf8(measure.unit);
  // A fitted measure gets an axis from bottom to top. Any other counts up from zero to top, and at
  // least to least.
  addSeries(chart, series, stepAxis(captions, labels),
            measure.fitted ? rangeAxis(bottom, top, measure.least, unit, measure.format)
                           : countAxis(top, measure.least, unit, measure.format));
  chart->setTitle(QString::fromUtf8(measure.title));
  chart->legend()->setAlignment(Qt::AlignRight);
  // The legend is hidden when there are no lines.
  chart->legend()->setVisible(!figures.trend.empty());
}

TrendView::TrendView(QWidget* parent) : QWidget(parent) {
  rate_ = chartView("rateChart", QString::fromUtf8("1回で正解した割合のグラフ"));
  speed_ = chartView("speedChart", QString::fromUtf8("1問にかかった秒数のグラフ"));
  table_ =
      figureTable("trendTable", QString::fromUtf8("のびぐあいの表"),
                  {QString::fromUtf8("期間"), QString::fromUtf8("種類"), QString::fromUtf8("問題"),
                   QString::fromUtf8("1回で正解"), QString::fromUtf8("1問の秒数")});

  auto* charts = new QVBoxLayout;
  charts->addWidget(rate_, 1);
  charts->addWidget(speed_, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(charts, 1);
  layout->addWidget(table_);
}

void TrendView::show(const records::ProgressFigures& figures,
                     const records::ProgressPeriod& period) {
  std::vector<QChart*> charts;
  // Charts follow the order of TrendMeasures, so charts[0] is the rate and charts[1] the seconds.
  for (const TrendMeasure& measure : TrendMeasures) {
    charts.push_back(newChart());
    drawTrend(charts.back(), measure, figures, period);
  }
  // One above the other, the two plots share the steps along the bottom.
  alignPlots(charts);
  showChart(rate_, charts[0]);
  showChart(speed_, charts[1]);

  std::vector<QStringList> rows;
  for (const records::TrendLine& line : figures.trend)
    for (const records::TrendPoint& point : line.points)
      rows.push_back({stepText(period.trend, point.start), kindCaption(line.kind),
                      countText(point.problems), QString("%1%").arg(point.ratePercent()),
                      QString::number(point.secondsPerProblem(), 'f', 1)});
  // The first column is headed with the name of the period's step.
  table_->horizontalHeaderItem(0)->setText(stepName(period.trend));
  fillTable(table_, rows);
  fitWidth(table_);
}

}  // namespace qtui
