// Getting better: the first-try rate and the seconds per problem over the
// period, one line per drill kind, and the same figures as a table.
#pragma once

#include <QWidget>

#include "records/Progress.h"

class QChart;
class QChartView;
class QTableWidget;

namespace qtui {

// One figure of a trend point, and how its chart shows it.
struct TrendMeasure {
  const char* title;
  double (*value)(const records::TrendPoint& point);
  double least;  // the axis goes at least this high
  bool fitted;   // the axis spans the values' range (rates), not 0 to the top
  const char* unit;
  const char* format;
};

inline constexpr TrendMeasure TrendMeasures[] = {
    {"1回で正解した割合", [](const records::TrendPoint& p) { return double(p.ratePercent()); }, 100,
     true, "%", "%d"},
    {"1問にかかった秒数", [](const records::TrendPoint& p) { return p.secondsPerProblem(); }, 5,
     false, "秒", "%.0f"},
};

// One measure's lines alone, on any chart (the page's, the printed report's).
// At most about `labels` captions along the bottom.
void drawTrend(QChart* chart, const TrendMeasure& measure, const records::ProgressFigures& figures,
               const records::ProgressPeriod& period, int labels = 10);

class TrendView : public QWidget {
 public:
  explicit TrendView(QWidget* parent = nullptr);
  void show(const records::ProgressFigures& figures, const records::ProgressPeriod& period);

 private:
  QChartView* rate_;
  QChartView* speed_;
  QTableWidget* table_;
};

}  // namespace qtui
