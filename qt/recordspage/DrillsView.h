// The drills of the period, newest first; opening one shows every problem
// with its wrong digits and its time.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "records/Reading.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace qtui {

class DrillsView : public QWidget {
 public:
  // At most this many drills are listed at once.
  static constexpr int Listed = 1000;

  explicit DrillsView(QWidget* parent = nullptr);
  void show(const std::vector<records::DrillRow>& drills);
  // The problems of a drill, asked when it is opened.
  std::function<std::optional<std::vector<records::ProblemRow>>(std::int64_t drill)> problemsOf;
  // Opens the chosen drill's problems in a window of their own.
  void openChosen();

 private:
  void sizeColumns();
  std::vector<records::DrillRow> drills_;
  QLabel* note_;
  QTableWidget* table_;
  QPushButton* open_;
};

// "2026/12/17 16:05"
QString momentText(const records::Moment& at);

}  // namespace qtui
