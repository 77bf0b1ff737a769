// Practice over the period: a bar of drills per day (per week, per month
// over the longer periods), the totals, and the same figures as a table.
#pragma once

#include <QWidget>

#include "records/Progress.h"

class QChart;
class QChartView;
class QLabel;
class QTableWidget;

namespace qtui {

// The bars alone, on any chart (the page's, the printed report's).
void drawPractice(QChart* chart, const records::ProgressFigures& figures,
                  const records::ProgressPeriod& period);

class PracticeView : public QWidget {
 public:
  explicit PracticeView(QWidget* parent = nullptr);
  void show(const records::ProgressFigures& figures, const records::ProgressPeriod& period);
  // "ドリル 12回 ・ 問題 340題 ・ 時間 1時間05分"
  static QString totals(const records::ProgressFigures& figures);

 private:
  QLabel* totals_;
  QChartView* chartView_;
  QTableWidget* table_;
};

}  // namespace qtui
