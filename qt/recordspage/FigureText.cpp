#include "qt/recordspage/FigureText.h"

#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>

namespace qtui {

QString countText(std::int64_t count) {
  return QLocale(QLocale::Japanese, QLocale::Japan).toString(static_cast<qlonglong>(count));
}

QString durationText(std::int64_t seconds) {
  const std::int64_t hours = seconds / 3600, minutes = seconds / 60 % 60;
  if (hours > 0)
    return QString::fromUtf8("%1時間%2分").arg(countText(hours)).arg(minutes, 2, 10, QChar('0'));
  return QString::fromUtf8("%1分%2秒").arg(minutes).arg(seconds % 60, 2, 10, QChar('0'));
}

QString dayText(records::Day day) {
  return QString::fromStdString(records::isoDay(day)).replace('-', '/');
}

QString dayText(const std::string& isoDay) {
  return QString::fromStdString(isoDay).replace('-', '/');
}

QString percentText(std::int64_t part, std::int64_t whole) {
  if (whole <= 0) return QString::fromUtf8("—");
  return QString("%1%").arg((part * 100 + whole / 2) / whole);
}

QString stepText(records::Step step, records::Day start) {
  switch (step) {
    case records::Step::Week: return dayText(start) + QString::fromUtf8("〜");
    case records::Step::Month: return dayText(start).left(7);
    case records::Step::Day: break;
  }
  return dayText(start);
}

QString stepName(records::Step step) {
  switch (step) {
    case records::Step::Week: return QString::fromUtf8("週");
    case records::Step::Month: return QString::fromUtf8("月");
    case records::Step::Day: break;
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
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

void fillTable(QTableWidget* table, const std::vector<QStringList>& rows) {
  table->setUpdatesEnabled(false);
  table->clearContents();
  table->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < table->rowCount(); ++r) {
    const QStringList& row = rows[static_cast<std::size_t>(r)];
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
