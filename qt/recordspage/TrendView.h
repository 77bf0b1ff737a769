// Getting better: the first-try rate and the seconds per problem over the
// period, one line per drill kind, and the same figures as a table.
#pragma once

#include <QWidget>

#include "records/Progress.h"

class QChart;
class QChartView;
class QTableWidget;

namespace qtui {

class TrendView : public QWidget {
 public:
  explicit TrendView(QWidget* parent = nullptr);
  void show(const records::ProgressFigures& figures, const records::ProgressPeriod& period);
  QChart* rateChart() const;
  QChart* speedChart() const;

 private:
  QChartView* rate_;
  QChartView* speed_;
  QTableWidget* table_;
};

}  // namespace qtui
