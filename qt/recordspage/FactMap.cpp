/*
 * Draws the map of division facts as one fixed-size table per FactGrids entry, with divisors
 * across up to 9 and quotients down up to 9. show keeps the period's fact counts in facts_, then
 * fills every cell by summing the counts that fall in that cell's range. Each cell shows the
 * number missed and is coloured by the share missed. Pointing at a cell, with the mouse or by
 * making it current, runs describe over facts_ and asks history for the cell's months. The result
 * goes into the detail line. grids_ is built in FactGrids order, so grids_[g] always belongs to
 * FactGrids[g].
 */
#include "qt/recordspage/FactMap.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "qt/recordspage/FigureText.h"

namespace qtui {
namespace {

// Shared by both grids, so the even grid is 9 by 9 and the remainder grid (divisors from 2,
// quotients from 0) is 8 columns by 10 rows.
constexpr int LastDivisor = 9;
constexpr int LastQuotient = 9;
// The widest count a cell shows whole; more is shown as this.
constexpr std::int64_t LargestCount = 99'999;

// For the remainder grid: 9 − 2 + 1 = 8 columns.
int columns(const FactGrid& grid) { return LastDivisor - grid.firstDivisor + 1; }
int rows(const FactGrid& grid) { return LastQuotient - grid.firstQuotient + 1; }

QTableWidget* gridTable(const FactGrid& grid) {
  // Sections are fixed and scroll bars are off, so every cell must be visible at once. sizeGrid
  // makes the table exactly that big.
  auto* table = new QTableWidget(rows(grid), columns(grid));
  table->setObjectName(grid.objectName);
  table->setAccessibleName(QString::fromUtf8("%1わり算のまちがいの地図").arg(QString::fromUtf8(grid.caption)));
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  // Without mouse tracking, cellEntered fires only while a button is held.
  table->setMouseTracking(true);
  for (int c = 0; c < columns(grid); ++c)
    table->setHorizontalHeaderItem(
        c, new QTableWidgetItem(QString::fromUtf8("÷%1").arg(grid.firstDivisor + c)));
  for (int r = 0; r < rows(grid); ++r)
    table->setVerticalHeaderItem(
        r, new QTableWidgetItem(QString::fromUtf8("答え%1").arg(grid.firstQuotient + r)));
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  return table;
}

// Cells as wide as the largest count in a cell's font, a little smaller
// than the table's (which the window may set after the map is made), so
// that both maps fit a small screen side by side.
QFont cellFont(const QTableWidget* table) {
  QFont font = table->font();
  font.setPointSizeF(font.pointSizeF() * 0.9);
  return font;
}

// A cell is as wide as the larger of two widths, plus 10 of padding: the largest whole count in
// the cell font, and the widest column heading, "÷9", in the table font. The table is then fixed
// to its headers plus all cells plus the frame on both sides, so it never scrolls.
void sizeGrid(QTableWidget* table) {
  const QFontMetrics metrics = table->fontMetrics();
  const int cellWidth =
      std::max(QFontMetrics(cellFont(table)).horizontalAdvance(countText(LargestCount)),
               metrics.horizontalAdvance(QString::fromUtf8("÷9"))) +
      10;
  const int cellHeight = metrics.height() + 10;
  table->horizontalHeader()->setDefaultSectionSize(cellWidth);
  table->verticalHeader()->setDefaultSectionSize(cellHeight);
  const int width = table->verticalHeader()->sizeHint().width() + cellWidth * table->columnCount() +
                    2 * table->frameWidth();
  const int height = table->horizontalHeader()->sizeHint().height() +
                     cellHeight * table->rowCount() + 2 * table->frameWidth();
  table->setFixedSize(width, height);
}

QWidget* legend() {
  auto* row = new QWidget;
  row->setObjectName("mapLegend");
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(QString::fromUtf8("まちがえた割合:")));
  // One swatch per caption, in the same colours the cells use, so the legend and the map always
  // agree.
  for (const records::MissBandCaption& band : records::MissBandCaptions) {
    auto* swatch = new QLabel(QString::fromUtf8(band.caption));
    swatch->setStyleSheet(QString("background:%1; border:1px solid #999; padding:2px 6px;")
                              .arg(missColour(band.band).name()));
    layout->addWidget(swatch);
  }
  auto* none = new QLabel(QString::fromUtf8("空白: まだ出ていない"));
  layout->addWidget(none);
  layout->addStretch();
  return row;
}

}  // namespace

// Even cells hold the single dividend divisor × quotient. Remainder cells hold every dividend
// after it up to the next multiple. With divisor 7 and quotient 3, that is 21 alone, or 22 to 27.
records::FactRange cellFacts(const FactGrid& grid, int divisor, int quotient) {
  const int base = divisor * quotient;
  return grid.withRemainder ? records::FactRange{divisor, base + 1, base + divisor - 1}
                            : records::FactRange{divisor, base, base};
}

QString cellCountText(std::int64_t count) {
  // Capped so no count ever needs more width than sizeGrid allowed for LargestCount.
  return count > LargestCount ? QString::fromUtf8("10万+") : countText(count);
}

QString factText(std::int32_t dividend, std::int32_t divisor) {
  // A zero or negative divisor shows only the division and skips the quotient, which avoids
  // dividing by zero.
  if (divisor <= 0) return QString("%1 ÷ %2").arg(dividend).arg(divisor);
  // 21 and 7 give "21 ÷ 7 ＝ 3" with no remainder part.
  const QString even = QString::fromUtf8("%1 ÷ %2 ＝ %3").arg(dividend).arg(divisor).arg(dividend / divisor);
  return dividend % divisor == 0 ? even
                                 : even + QString::fromUtf8(" あまり %1").arg(dividend % divisor);
}

QColor missColour(records::MissBand band) {
  const auto* shade = std::find_if(std::begin(MissShades), std::end(MissShades),
                                   [&](const MissShade& s) { return s.band == band; });
  // A band that MissShades does not list falls back to white.
  return shade == std::end(MissShades) ? QColor(Qt::white) : QColor(shade->colour);
}

QColor missColour(std::int64_t missed, std::int64_t shown) {
  return missColour(records::missBand(missed, shown));
}

FactMap::FactMap(QWidget* parent) : QWidget(parent) {
  auto* grids = new QGridLayout;
  int column = 0;
  // Each grid gets its own column, with the caption in row 0 and the table in row 1.
  for (const FactGrid& grid : FactGrids) {
    auto* caption = new QLabel(QString::fromUtf8("<b>%1わり算</b>").arg(QString::fromUtf8(grid.caption)));
    QTableWidget* table = gridTable(grid);
    caption->setBuddy(table);
    grids->addWidget(caption, 0, column);
    grids->addWidget(table, 1, column, Qt::AlignTop | Qt::AlignLeft);
    grids_.push_back(table);
    sizeGrid(table);
    connect(table, &QTableWidget::currentCellChanged, this,
            [this, &grid](int row, int col) { pointAt(grid, row, col); });
    connect(table, &QTableWidget::cellEntered, this,
            [this, &grid](int row, int col) { pointAt(grid, row, col); });
    ++column;
  }
  // The stretch goes to the empty column after the grids, keeping them packed to the left.
  grids->setColumnStretch(column, 1);

  detail_ = new QLabel;
  detail_->setObjectName("mapDetail");
  detail_->setWordWrap(true);
  // Plain text, so fact and month text is shown exactly as built.
  detail_->setTextFormat(Qt::PlainText);
  // Three lines are reserved so the layout keeps its height as the detail text grows.
  detail_->setMinimumHeight(detail_->fontMetrics().lineSpacing() * 3);
  detail_->setText(QString::fromUtf8("ますにマウスを置くか、矢印キーで選ぶと、その問題のようすが出ます。"));

  mostMissed_ = figureTable("mostMissed", QString::fromUtf8("よくまちがえる問題"),
                            {QString::fromUtf8("問題"), QString::fromUtf8("まちがい"),
                             QString::fromUtf8("出た回数"), QString::fromUtf8("最後にまちがえた日")});
  auto* missedCaption = new QLabel(QString::fromUtf8("<b>よくまちがえる問題</b>"));
  missedCaption->setBuddy(mostMissed_);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grids);
  layout->addWidget(legend());
  layout->addWidget(detail_);
  layout->addWidget(missedCaption);
  layout->addWidget(mostMissed_, 1);
}

// Scans all counts for each call. show calls it once per cell, and describe calls it again per
// cell, so each show costs cells × counts.
CellCount countCell(const std::vector<records::FactCount>& all, const records::FactRange& facts) {
  CellCount counted;
  for (const records::FactCount& fact : all)
    if (fact.divisor == facts.divisor && fact.dividend >= facts.lowest &&
        fact.dividend <= facts.highest) {
      counted.shown += fact.shown;
      counted.missed += fact.missed;
    }
  return counted;
}

void FactMap::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Both the cell font and the header widths come from the table's font, so the grids are resized
  // whenever it changes.
  if (event->type() == QEvent::FontChange)
    for (QTableWidget* table : grids_) sizeGrid(table);
}

void FactMap::show(const records::ProgressFigures& figures) {
  // Kept so describe and pointAt can count cells later without the figures.
  facts_ = figures.facts;
  for (std::size_t g = 0; g < grids_.size(); ++g) {
    const FactGrid& grid = FactGrids[g];
    QTableWidget* table = grids_[g];
    for (int r = 0; r < table->rowCount(); ++r)
      for (int c = 0; c < table->columnCount(); ++c) {
        const CellCount counted =
            countCell(facts_, cellFacts(grid, grid.firstDivisor + c, grid.firstQuotient + r));
        auto* item =
            new QTableWidgetItem(counted.shown > 0 ? cellCountText(counted.missed) : QString());
        item->setTextAlignment(Qt::AlignCenter);
        item->setFont(cellFont(table));
        item->setBackground(missColour(counted.missed, counted.shown));
        // Black text fixes contrast against the light shades whatever the palette is.
        item->setForeground(QColor(Qt::black));
        // The cell shows only the missed count, so the tooltip and screen readers get the full
        // description.
        const QString told = describe(grid, grid.firstDivisor + c, grid.firstQuotient + r);
        item->setData(Qt::AccessibleTextRole, told);
        item->setToolTip(told);
        table->setItem(r, c, item);
      }
  }

  std::vector<QStringList> rows;
  for (const records::MissedFact& missed : figures.mostMissed)
    rows.push_back({factText(missed.fact.dividend, missed.fact.divisor), countText(missed.fact.missed),
                    countText(missed.fact.shown),
                    QString::fromStdString(missed.lastMissed).replace('-', '/')});
  fillTable(mostMissed_, rows);
}

QString FactMap::describe(const FactGrid& grid, int divisor, int quotient) const {
  const records::FactRange facts = cellFacts(grid, divisor, quotient);
  // A single fact is shown whole. A range such as 22 to 27 by 7 is shown as "22〜27 ÷ 7 ＝ 3 あまり …".
  const QString which =
      facts.lowest == facts.highest
          ? factText(facts.lowest, divisor)
          : QString::fromUtf8("%1〜%2 ÷ %3 ＝ %4 あまり …")
                .arg(facts.lowest)
                .arg(facts.highest)
                .arg(divisor)
                .arg(quotient);
  const CellCount counted = countCell(facts_, facts);
  // Zero shown means no percentage is computed.
  if (counted.shown == 0) return which + QString::fromUtf8(": この期間には出ていません");
  return which + QString::fromUtf8(": %1回のうち %2回まちがい（%3）")
                     .arg(countText(counted.shown), countText(counted.missed),
                          percentText(counted.missed, counted.shown));
}

void FactMap::pointAt(const FactGrid& grid, int row, int column) {
  // Qt reports -1 when the current cell is cleared, and there is then nothing to describe.
  if (row < 0 || column < 0) return;
  const int divisor = grid.firstDivisor + column, quotient = grid.firstQuotient + row;
  QString text = describe(grid, divisor, quotient);
  if (history) {
    QStringList months;
    // history is asked synchronously each time a cell is pointed at, including every cell the
    // mouse passes over. Months come in the order history returns them, each as shown and then
    // missed.
    for (const records::FactMonth& month : history(cellFacts(grid, divisor, quotient)))
      months << QString::fromUtf8("%1: %2回中%3回")
                    .arg(QString::fromStdString(month.month).replace('-', '/'))
                    .arg(month.shown)
                    .arg(month.missed);
    // When history returns no months, the detail shows only the description.
    if (!months.isEmpty())
      text += QString::fromUtf8("\n月ごとのまちがい（新しい順）: ") + months.join(QString::fromUtf8("、"));
  }
  detail_->setText(text);
}

}  // namespace qtui
