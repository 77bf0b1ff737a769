// The page's figures as Japanese text: counts, durations, days and the
// read-only tables that carry every plot's figures for a screen reader.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "records/ProgressPeriods.h"

class QTableWidget;

namespace qtui {

QString countText(std::int64_t count);          // "1,234"
QString durationText(std::int64_t seconds);     // "1時間05分", "12分30秒"
QString dayText(records::Day day);              // "2026/12/17"
QString dayText(const std::string& isoDay);     // "2026-12-17" as "2026/12/17"
QString percentText(std::int64_t part, std::int64_t whole);  // "85%", "—" of nothing
// A step of a period in full: "2026/12/17", "2026/12/14〜" (a week), "2026/12".
QString stepText(records::Step step, records::Day start);
// What one step is: "日", "週", "月".
QString stepName(records::Step step);

// A table for figures: read-only, whole rows selected, headers given.
QTableWidget* figureTable(const QString& objectName, const QString& accessibleName,
                          const QStringList& headers);
// Replaces the rows of a figure table.
void fillTable(QTableWidget* table, const std::vector<QStringList>& rows);
// Makes a table beside a chart exactly as wide as its columns (and a
// scroll bar) in the font it has now: every figure whole, no scrolling
// sideways.
void fitWidth(QTableWidget* table);

}  // namespace qtui
