// The page is drawn in a space 1000 units wide (its height follows the
// paper), whatever the device's resolution; the charts are laid out in a
// scene of their own and drawn into their boxes, so they stay vectors.
#include "qt/recordspage/ProgressReport.h"

#include <QChart>
#include <QGraphicsScene>
#include <QPagedPaintDevice>
#include <QPainter>
#include <iterator>

#include "qt/recordspage/ChartStyle.h"
#include "qt/recordspage/FactMap.h"
#include "qt/recordspage/FigureText.h"
#include "qt/recordspage/PracticeView.h"
#include "qt/recordspage/TrendView.h"
#include "vcl/FontNames.h"

namespace qtui {
namespace {

// The logical page width. The painter's window maps it onto the device whatever the paper or
// resolution.
constexpr double Width = 1000;
// Charts are laid out 1.25 times smaller and then drawn scaled up into their boxes, so all their
// text grows by this factor.
constexpr double ChartScale = 1.25;  // chart text a little larger than on screen
// Cell is the width of a map cell, CellHigh its height, and Header the width of the row labels at
// the map's left.
constexpr double Cell = 36;
constexpr double CellHigh = 27;
constexpr double Header = 48;

QFont font(double pixels, bool bold = false) {
  QFont f(QString::fromUtf8(vcl::FontPGothic));
  // Sizes are set in pixels of the logical page, so they scale with the window and not with the
  // printer's resolution.
  f.setPixelSize(static_cast<int>(pixels));
  f.setBold(bold);
  return f;
}

// Text in its box at the size given, or smaller until it fits the width:
// a count of five digits stays whole in a cell made for two.
void drawFitted(QPainter& painter, const QRectF& box, int flags, const QString& text, double pixels,
                bool bold = false) {
  QFont fitted = font(pixels, bold);
  painter.setFont(fitted);
  // The text is measured in a box a million units wide, so the measure is its natural width, not
  // one clipped to the cell.
  const double width = painter.boundingRect(QRectF(0, 0, 1e6, box.height()), flags, text).width();
  if (width > box.width()) {
    // The font shrinks in proportion to the overflow. For example, 13 px text that is 52 wide in a
    // 32-wide box becomes 13 * 32 / 52 = 8 px. It never goes below 1 px.
    fitted.setPixelSize(std::max(1, static_cast<int>(pixels * box.width() / width)));
    painter.setFont(fitted);
  }
  painter.drawText(box, flags, text);
}

void drawChart(QPainter& painter, const QRectF& box, const std::function<void(QChart*)>& fill) {
  // The scene lives only for this one drawing and takes the chart with it when it goes.
  QGraphicsScene scene;
  QChart* chart = newChart();  // the scene owns it
  scene.addItem(chart);
  chart->setFont(font(12));
  fill(chart);
  // For example, a 1000 by 300 box lays the chart out in 800 by 240, which render then stretches
  // back to fill the box.
  const QRectF area(0, 0, box.width() / ChartScale, box.height() / ChartScale);
  chart->setGeometry(area);
  scene.setSceneRect(area);
  scene.render(&painter, box, area);
}

void drawGrid(QPainter& painter, QPointF at, const FactGrid& grid,
              const std::vector<records::FactCount>& facts) {
  // There is one column per divisor from the grid's first divisor up to 9, so a first divisor of 2
  // gives 8 columns. Rows run the same way from the first quotient.
  const int columns = 9 - grid.firstDivisor + 1, rows = 9 - grid.firstQuotient + 1;
  painter.setFont(font(15, true));
  painter.drawText(QRectF(at.x(), at.y() - 26, 400, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8("%1わり算").arg(QString::fromUtf8(grid.caption)));
  painter.setFont(font(13));
  for (int c = 0; c < columns; ++c)
    painter.drawText(QRectF(at.x() + Header + c * Cell, at.y(), Cell, CellHigh), Qt::AlignCenter,
                     QString::fromUtf8("÷%1").arg(grid.firstDivisor + c));
  for (int r = 0; r < rows; ++r) {
    const double y = at.y() + CellHigh * (r + 1);
    painter.drawText(QRectF(at.x(), y, Header - 4, CellHigh), Qt::AlignRight | Qt::AlignVCenter,
                     QString::fromUtf8("答え%1").arg(grid.firstQuotient + r));
    for (int c = 0; c < columns; ++c) {
      const CellCount count =
          countCell(facts, cellFacts(grid, grid.firstDivisor + c, grid.firstQuotient + r));
      const QRectF box(at.x() + Header + c * Cell, y, Cell, CellHigh);
      painter.setPen(QPen(QColor(0x999999), 0.8));
      // The cell's fill comes from its missed and shown counts, and the thin grey border outlines
      // it.
      painter.setBrush(missColour(count.missed, count.shown));
      painter.drawRect(box);
      painter.setPen(Qt::black);
      // A fact never shown keeps its fill but no number, so an empty cell is told apart from a
      // cell with none missed.
      if (count.shown > 0)
        drawFitted(painter, box.adjusted(2, 0, -2, 0), Qt::AlignCenter, countText(count.missed),
                   13);
    }
  }
  // The brush is cleared so that rectangles drawn after the grid are not filled.
  painter.setBrush(Qt::NoBrush);
}

// The problems missed most in two halves of five, each a table whose
// columns hold their figures apart whatever their size.
void drawMostMissed(QPainter& painter, double top, const std::vector<records::MissedFact>& missed) {
  struct Column {
    double left, width;
    int align;
  };
  constexpr double Half = Width / 2;
  constexpr Column Columns[] = {{0, 230, Qt::AlignLeft},
                                {236, 80, Qt::AlignRight},
                                {322, 80, Qt::AlignRight},
                                {408, 72, Qt::AlignRight}};
  const QString headings[] = {QString::fromUtf8("問題"), QString::fromUtf8("まちがい"),
                              QString::fromUtf8("出た回数"), QString::fromUtf8("最後")};
  constexpr std::size_t PerHalf = 5;
  // A header row is drawn for each half that holds at least one problem. Seven problems give
  // halves 0 and 1, and five give only half 0.
  for (std::size_t half = 0; half * PerHalf < missed.size(); ++half)
    for (std::size_t c = 0; c < std::size(Columns); ++c)
      drawFitted(painter, QRectF(Columns[c].left + Half * half, top, Columns[c].width, 24),
                 Columns[c].align | Qt::AlignVCenter, headings[c], 13, true);
  for (std::size_t i = 0; i < missed.size(); ++i) {
    const records::MissedFact& fact = missed[i];
    // i / 5 picks the half and i % 5 the row. For example, problem index 7 goes in the right half,
    // row 2, at top + 26 + 56.
    const double left = Half * static_cast<double>(i / PerHalf);
    const double y = top + 26 + 28 * static_cast<double>(i % PerHalf);
    const QString cells[] = {
        QString::fromUtf8("%1. %2").arg(i + 1).arg(factText(fact.fact.dividend, fact.fact.divisor)),
        countText(fact.fact.missed) + QString::fromUtf8("回"),
        countText(fact.fact.shown) + QString::fromUtf8("回"), dayText(fact.lastMissed).mid(5)};
    for (std::size_t c = 0; c < std::size(Columns); ++c)
      drawFitted(painter, QRectF(Columns[c].left + left, y, Columns[c].width, 26),
                 Columns[c].align | Qt::AlignVCenter, cells[c], 15);
  }
}

QString overall(const records::ProgressFigures& figures) {
  std::int64_t problems = 0, firstTry = 0, seconds = 0;
  // The rates are summed over every trend line and point, so they cover all kinds together.
  for (const records::TrendLine& line : figures.trend)
    for (const records::TrendPoint& point : line.points) {
      problems += point.problems;
      firstTry += point.firstTry;
      seconds += point.seconds;
    }
  // With no problems there is no rate to show, and the totals line gets nothing appended.
  if (problems == 0) return {};
  return QString::fromUtf8(" ・ 1回で正解 %1 ・ 1問 %2秒")
      .arg(percentText(firstTry, problems))
      .arg(static_cast<double>(seconds) / static_cast<double>(problems), 0, 'f', 1);
}

}  // namespace

bool paintProgressReport(QPagedPaintDevice& device, const ReportContent& content) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const QRect page = painter.viewport();
  // The page's height in logical units follows the viewport's aspect. A 4960 by 7016 viewport
  // gives 1000 * 7016 / 4960, which is about 1414. Taking the max with 1 keeps a zero-width
  // viewport from dividing by zero.
  const double height = Width * page.height() / std::max(page.width(), 1);
  painter.setWindow(0, 0, static_cast<int>(Width), static_cast<int>(height));
  painter.setRenderHint(QPainter::Antialiasing);
  const records::ProgressFigures& figures = content.figures;

  painter.setFont(font(34, true));
  // The title and the name share one 48-high band, one aligned left and the other right. The
  // period and the printing day share the next band the same way.
  painter.drawText(QRectF(0, 0, Width, 48), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8("ドリモ　学習のようす"));
  painter.setFont(font(24));
  painter.drawText(QRectF(0, 0, Width, 48), Qt::AlignRight | Qt::AlignVCenter,
                   QString::fromUtf8("名前: %1").arg(content.name.isEmpty() ? QString::fromUtf8("　　　　　　") : content.name));
  painter.setFont(font(17));
  painter.drawText(QRectF(0, 56, Width, 28), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8("期間: %1〜%2（%3）")
                       .arg(dayText(figures.first), dayText(figures.last),
                            QString::fromUtf8(content.period.caption)));
  painter.drawText(QRectF(0, 56, Width, 28), Qt::AlignRight | Qt::AlignVCenter,
                   QString::fromUtf8("作成: %1").arg(dayText(content.printed)));
  painter.setFont(font(19, true));
  painter.drawText(QRectF(0, 90, Width, 32), Qt::AlignLeft | Qt::AlignVCenter,
                   PracticeView::totals(figures) + overall(figures));
  painter.drawLine(QPointF(0, 128), QPointF(Width, 128));

  drawChart(painter, QRectF(0, 138, Width, 300),
            [&](QChart* chart) { drawPractice(chart, figures, content.period); });
  // The two trend charts take TrendMeasures[0] and [1]. Each is 492 wide, with the second starting
  // at 508 to leave a 16-unit gap.
  for (int half = 0; half < 2; ++half)
    drawChart(painter, QRectF(half * (Width / 2 + 8), 450, Width / 2 - 8, 300), [&](QChart* chart) {
      drawTrend(chart, TrendMeasures[half], figures, content.period, 5);
      chart->legend()->setAlignment(Qt::AlignBottom);  // the width for the days
    });

  painter.setFont(font(20, true));
  painter.drawText(QRectF(0, 770, Width, 30), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8("にがてな問題（数はまちがえた回数、色はまちがえた割合）"));
  double x = 0;
  for (const FactGrid& grid : FactGrids) {
    drawGrid(painter, QPointF(x, 834), grid, figures.facts);
    // Each grid advances by its label column, nine cells and a 60-unit gap, which is 48 + 324 + 60
    // = 432.
    x += Header + Cell * 9 + 60;
  }
  double legendX = 0;
  // The legend sits below room for eleven cell rows, at 834 + 297 + 10 = 1141.
  const double legendY = 834 + CellHigh * 11 + 10;
  painter.setFont(font(13));
  for (const records::MissBandCaption& band : records::MissBandCaptions) {
    // Each band gets a swatch and a caption, placed 150 units apart.
    painter.setBrush(missColour(band.band));
    painter.drawRect(QRectF(legendX, legendY, 18, 18));
    painter.drawText(QRectF(legendX + 24, legendY - 2, 130, 22), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf8(band.caption));
    legendX += 150;
  }
  painter.setBrush(Qt::NoBrush);

  const double listY = legendY + 44;
  painter.setFont(font(20, true));
  painter.drawText(QRectF(0, listY, Width, 30), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8("よくまちがえる問題"));
  painter.setFont(font(15));
  if (figures.mostMissed.empty())
    painter.drawText(QRectF(0, listY + 34, Width, 26), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf8("この期間にまちがえた問題はありません。"));
  else
    drawMostMissed(painter, listY + 34, figures.mostMissed);
  // The painter's end result is returned, so a failure while finishing the page is reported as
  // false.
  return painter.end();
}

}  // namespace qtui
