/*
 * Shows one period's practice as a totals line, a bar chart of drills per step and a table of the
 * same steps. On each show, the chart is rebuilt with a fresh chart, the table's first header is
 * renamed for the step, and the table is refilled and re-fitted. drawPractice draws only the bars
 * and is shared with the printed report, which paints on a chart of its own.
 */
#include "qt/recordspage/PracticeView.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "qt/recordspage/ChartStyle.h"
#include "qt/recordspage/FigureText.h"

namespace qtui {

PracticeView::PracticeView(QWidget* parent) : QWidget(parent) {
  totals_ = new QLabel;
  totals_->setObjectName("practiceTotals");
  QFont big = totals_->font();
  // The totals line is drawn at 1.3 times the widget's own font size.
  big.setPointSizeF(big.pointSizeF() * 1.3);
  totals_->setFont(big);
  chartView_ = chartView("practiceChart", QString::fromUtf8("練習したドリルの数のグラフ"));
  table_ = figureTable("practiceTable", QString::fromUtf8("練習の表"),
                       {QString::fromUtf8("日"), QString::fromUtf8("ドリル"),
                        QString::fromUtf8("問題"), QString::fromUtf8("時間")});

  auto* row = new QHBoxLayout;
  row->addWidget(chartView_, 1);
  row->addWidget(table_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(totals_);
  layout->addLayout(row, 1);
}

// This is also the printed report's totals line, so the page and the paper say the same thing.
QString PracticeView::totals(const records::ProgressFigures& figures) {
  return QString::fromUtf8("ドリル %1回 ・ 問題 %2題 ・ 時間 %3")
      .arg(countText(figures.drills), countText(figures.problems), durationText(figures.seconds));
}

void drawPractice(QChart* chart, const records::ProgressFigures& figures,
                  const records::ProgressPeriod& period) {
  auto* drills = new QBarSet(QString::fromUtf8("ドリルの数"));
  drills->setColor(QColor(0x1f77b4));
  QStringList captions;
  std::int64_t most = 0;
  // Each step of the period gives one bar and one caption, in the order the figures hold them.
  for (const records::PracticeStep& step : figures.practice) {
    *drills << static_cast<qreal>(step.drills);
    captions << QString::fromStdString(records::stepCaption(period.practice, step.start));
    // The tallest bar sets the top of the count axis.
    most = std::max(most, step.drills);
  }
  auto* series = new QBarSeries;
  series->append(drills);
  // Each bar takes 0.8 of its slot.
  series->setBarWidth(0.8);
  addSeries(chart, {series}, stepAxis(captions),
                countAxis(static_cast<double>(most), 4, QString::fromUtf8("回")));
  chart->setTitle(QString::fromUtf8("ドリルの数（%1）").arg(QString::fromUtf8(period.caption)));
  chart->legend()->hide();
}

void PracticeView::show(const records::ProgressFigures& figures,
                        const records::ProgressPeriod& period) {
  totals_->setText(totals(figures));
  // A new chart is drawn on each show instead of clearing the old one.
  QChart* chart = newChart();
  drawPractice(chart, figures, period);
  showChart(chartView_, chart);
  // The chart's description carries the totals, for a screen reader.
  chartView_->setAccessibleDescription(totals(figures));

  std::vector<QStringList> rows;
  for (const records::PracticeStep& step : figures.practice)
    rows.push_back({stepText(period.practice, step.start), countText(step.drills),
                    countText(step.problems), durationText(step.seconds)});
  // The first column is headed by the step's name (日, 週 or 月), which changes with the period.
  table_->horizontalHeaderItem(0)->setText(stepName(period.practice));
  // Newest first in the table, as a parent reads back from today.
  std::reverse(rows.begin(), rows.end());
  fillTable(table_, rows);
  // Fitting follows the fill, because it measures the items that the fill just placed.
  fitWidth(table_);
}

}  // namespace qtui
