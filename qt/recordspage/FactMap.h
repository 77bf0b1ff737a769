// Which divisions are hard: a map of the facts, divisor across and quotient
// down, the even divisions beside those with a remainder, each cell
// coloured by the share missed in the period and showing how often; a cell
// under the mouse or the focus tells its facts and their months. Beside it,
// the problems missed most.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "records/MissShare.h"
#include "records/Progress.h"

class QLabel;
class QTableWidget;

namespace qtui {

// A grid of the map: its divisors across and quotients down, and whether
// its cells hold the divisions that come out even or those with a remainder.
struct FactGrid {
  const char* caption;
  const char* objectName;
  int firstDivisor;
  int firstQuotient;
  bool withRemainder;
};

inline constexpr FactGrid FactGrids[] = {
    {"わりきれる", "evenMap", 1, 1, false},
    {"あまりのある", "remainderMap", 2, 0, true},
};

// The facts of one cell.
records::FactRange cellFacts(const FactGrid& grid, int divisor, int quotient);

struct CellCount {
  std::int64_t shown = 0;
  std::int64_t missed = 0;
};
// The facts of a cell counted together.
CellCount countCell(const std::vector<records::FactCount>& facts, const records::FactRange& range);

// The colour of each band of the share missed (records/MissShare.h).
struct MissShade {
  records::MissBand band;
  QRgb colour;
};

inline constexpr MissShade MissShades[] = {
    {records::MissBand::NoneMissed, 0xd8f0d0},
    {records::MissBand::UpTo10, 0xfff3b0},
    {records::MissBand::UpTo25, 0xffc27a},
    {records::MissBand::Over25, 0xf08070},
};

class FactMap : public QWidget {
 public:
  explicit FactMap(QWidget* parent = nullptr);
  void show(const records::ProgressFigures& figures);
  // The months of a cell's facts, asked when a cell is pointed at.
  std::function<std::vector<records::FactMonth>(const records::FactRange&)> history;

  // The text the page tells of a cell, for the detail line and the report.
  QString describe(const FactGrid& grid, int divisor, int quotient) const;

 protected:
  // The cells are sized for the font: again when the window sets its own.
  void changeEvent(QEvent* event) override;

 private:
  void pointAt(const FactGrid& grid, int row, int column);

  std::vector<records::FactCount> facts_;
  std::vector<QTableWidget*> grids_;
  QLabel* detail_;
  QTableWidget* mostMissed_;
};

// A cell's count: "20,405"; above 99,999, "10万+" (the detail line tells it whole).
QString cellCountText(std::int64_t count);
// "60 ÷ 9 ＝ 6 あまり 6"
QString factText(std::int32_t dividend, std::int32_t divisor);
// The colour of a share missed; white when nothing was asked.
QColor missColour(records::MissBand band);
QColor missColour(std::int64_t missed, std::int64_t shown);

}  // namespace qtui
