/*
 * Formats the records page's figures as Japanese text, and builds, fills and sizes the read-only
 * tables that carry them. The text functions are pure and independent. The table functions work in
 * order: figureTable makes a table once, fillTable replaces its rows on each show, and fitWidth
 * then measures those rows. fitWidth has to run after fillTable because it reads the items that
 * fillTable set.
 */
#include "qt/recordspage/FigureText.h"

#include <QHeaderView>
#include <QLocale>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>

namespace qtui {

QString countText(std::int64_t count) {
  // Groups digits the Japanese way, so 1234 reads "1,234".
  return QLocale(QLocale::Japanese, QLocale::Japan).toString(static_cast<qlonglong>(count));
}

QString durationText(std::int64_t seconds) {
  // Minutes are taken modulo 60 so that they sit under the hours. For example, 3900 seconds gives
  // 1 hour and 65 % 60 = 5 minutes, shown as "1時間05分".
  const std::int64_t hours = seconds / 3600, minutes = seconds / 60 % 60;
  if (hours > 0)
    return QString::fromUtf8("%1時間%2分").arg(countText(hours)).arg(minutes, 2, 10, QChar('0'));
  // Below one hour the seconds carry the detail instead: 750 seconds gives 12 minutes and 750 % 60
  // = 30 seconds, shown as "12分30秒".
  return QString::fromUtf8("%1分%2秒").arg(minutes).arg(seconds % 60, 2, 10, QChar('0'));
}

QString dayText(records::Day day) {
  return QString::fromStdString(records::isoDay(day)).replace('-', '/');
}

QString dayText(const std::string& isoDay) {
  return QString::fromStdString(isoDay).replace('-', '/');
}

QString percentText(std::int64_t part, std::int64_t whole) {
  // A zero or negative whole has no rate, so a dash is shown rather than dividing by it.
  if (whole <= 0) return QString::fromUtf8("—");
  // Adding half the whole before the integer division rounds halves up: 17 of 20 gives (1700 + 10)
  // / 20 = 85, and 1 of 8 gives (100 + 4) / 8 = 13.
  return QString("%1%").arg((part * 100 + whole / 2) / whole);
}

QString stepText(records::Step step, records::Day start) {
  switch (step) {
    case records::Step::Week:
      return dayText(start) + QString::fromUtf8("〜");
    case records::Step::Month:
      // Keeping the first seven characters of "2026/12/17" leaves the month, "2026/12".
      return dayText(start).left(7);
    case records::Step::Day:
      break;
  }
  return dayText(start);
}

QString stepName(records::Step step) {
  switch (step) {
    case records::Step::Week:
      return QString::fromUtf8("週");
    case records::Step::Month:
      return QString::fromUtf8("月");
    case records::Step::Day:
      break;
  }
  return QString::fromUtf8("日");
}

QTableWidget* figureTable(const QString& objectName, const QString& accessibleName,
                          const QStringList& headers) {
  auto* table = new QTableWidget(0, static_cast<int>(headers.size()));
  table->setObjectName(objectName);
  table->setAccessibleName(accessibleName);
  table->setHorizontalHeaderLabels(headers);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->verticalHeader()->hide();
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Fixed row heights of one text line plus 8 pixels keep every row alike, whatever its items.
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

void fitWidth(QTableWidget* table) {
  // Measured here over every row: the view's own measure takes only the rows
  // it shows at the moment, which may be none yet.
  const QFontMetrics metrics = table->fontMetrics();
  // This is the room an item's text needs beyond its own advance: the focus frame's margin plus
  // one on each side, and six more.
  const int padding =
      2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1) + 6;
  // The table's frame on both sides and a vertical scroll bar are always counted, so a table that
  // later grows rows never needs to scroll sideways.
  int width = 2 * table->frameWidth() +
              table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table) + 4;
  for (int c = 0; c < table->columnCount(); ++c) {
    // Each column starts at its header's own size hint, so a header wider than all its figures
    // still shows whole.
    int column = table->horizontalHeader()->sectionSizeHint(c);
    for (int r = 0; r < table->rowCount(); ++r)
      if (const QTableWidgetItem* item = table->item(r, c))
        column = std::max(column, metrics.horizontalAdvance(item->text()) + padding);
    // The last column stretches, never below the header's default size.
    if (c == table->columnCount() - 1)
      column = std::max(column, table->horizontalHeader()->defaultSectionSize());
    width += column;
  }
  table->setFixedWidth(width);
}

void fillTable(QTableWidget* table, const std::vector<QStringList>& rows) {
  // Painting stays off while every item is replaced, and it is turned back on only after the last
  // one is set.
  table->setUpdatesEnabled(false);
  // Items are removed but the header labels are kept.
  table->clearContents();
  table->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < table->rowCount(); ++r) {
    const QStringList& row = rows[static_cast<std::size_t>(r)];
    // Cells past the table's columns are dropped, and a short row leaves its later cells without
    // items, which fitWidth passes over.
    for (int c = 0; c < row.size() && c < table->columnCount(); ++c) {
      auto* item = new QTableWidgetItem(row[c]);
      // Figures line up on the right, words on the left.
      if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table->setItem(r, c, item);
    }
  }
  table->setUpdatesEnabled(true);
}

}  // namespace qtui
