/*
 * Lists a period's drills in a table and, on request, shows one drill's problems in a dialog of
 * its own. show keeps its own copy of the drills in drills_, in the order it fills the table, and
 * openChosen takes table row r as drills_[r]. The problems are fetched only when a drill is
 * opened, through problemsOf, so this view never reads them itself. momentText turns a stored
 * moment into the local day and time used in the list and the dialog title.
 */
#include "qt/recordspage/DrillsView.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "qt/recordspage/FactMap.h"
#include "qt/recordspage/FigureText.h"
#include "qt/recordspage/KindCaptions.h"

namespace qtui {
namespace {

// Milliseconds to seconds with one decimal, so 12300 becomes "12.3".
QString secondsText(std::int64_t ms) { return QString::number(static_cast<double>(ms) / 1000.0, 'f', 1); }

// One entry per wrong digit: where it was typed, the digit, and when in seconds. Any cell other
// than "remainder" is shown as the answer. A problem with no wrong digits gives an empty string.
QString wrongDigitsText(const records::ProblemRow& problem) {
  QStringList digits;
  for (const records::WrongDigitRow& wrong : problem.wrongDigits)
    digits << QString::fromUtf8("%1に%2（%3秒）")
                  .arg(QString::fromUtf8(wrong.cell == "remainder" ? "あまり" : "答え"))
                  .arg(wrong.digit)
                  .arg(secondsText(wrong.atMs));
  return digits.join(QString::fromUtf8("、"));
}

// An absent value means the problem was never answered, which differs from a wrong first try.
QString firstTryText(const std::optional<bool>& firstTry) {
  if (!firstTry) return QString::fromUtf8("答えていない");
  return QString::fromUtf8(*firstTry ? "○" : "×");
}

}  // namespace

QString momentText(const records::Moment& at) {
  // Shifts the stored milliseconds into the moment's own local time in whole seconds. With
  // offsetMinutes 540 and ms 0, local is 32400.
  const std::int64_t local = at.ms / 1000 + std::int64_t{at.offsetMinutes} * 60;
  // floor, not division, so a local time before the epoch still lands on the day it belongs to.
  const auto day = std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds(std::chrono::seconds(local)));
  // Seconds since local midnight: 32400 gives "09:00".
  const std::int64_t inDay = local - std::chrono::sys_seconds(day).time_since_epoch().count();
  return dayText(day) + QString(" %1:%2").arg(inDay / 3600, 2, 10, QChar('0')).arg(inDay / 60 % 60, 2, 10, QChar('0'));
}

DrillsView::DrillsView(QWidget* parent) : QWidget(parent) {
  note_ = new QLabel;
  note_->setObjectName("drillsNote");
  table_ = figureTable(
      "drillsTable", QString::fromUtf8("ドリルの一覧"),
      {QString::fromUtf8("始めた時刻"), QString::fromUtf8("ドリル"), QString::fromUtf8("題数"),
       QString::fromUtf8("1回で正解"), QString::fromUtf8("まちがい"), QString::fromUtf8("時間"),
       QString::fromUtf8("ようす")});
  // Measuring a thousand rows for their widths costs more than the rows.
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  open_ = new QPushButton(QString::fromUtf8("問題を見る(&O)"));
  open_->setObjectName("openDrill");
  open_->setEnabled(false);
  // Double-click or Enter on a cell opens the drill as the button does.
  connect(open_, &QPushButton::clicked, this, [this] { openChosen(); });
  connect(table_, &QTableWidget::cellActivated, this, [this] { openChosen(); });
  connect(table_, &QTableWidget::currentCellChanged, this,
          [this](int row) { open_->setEnabled(row >= 0); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note_);
  layout->addWidget(table_, 1);
  layout->addWidget(open_, 0, Qt::AlignRight);
}

void DrillsView::show(const std::vector<records::DrillRow>& drills) {
  // Kept so openChosen can find the drill behind the chosen row after the table has been filled.
  drills_ = drills;
  std::vector<QStringList> rows;
  const QString none = QString::fromUtf8("—");
  for (const records::DrillRow& d : drills) {
    // A drill left unfinished has no results, only the time it was left.
    QString time = none;
    // Recorded seconds come first. A drill left without them uses its end minus its start, so a
    // start at 1,000,000 ms and an end at 1,095,500 ms gives 95 seconds. With neither, a dash is
    // shown.
    if (d.seconds)
      time = durationText(*d.seconds);
    else if (d.ended)
      time = durationText((d.ended->ms - d.started.ms) / 1000);
    rows.push_back({momentText(d.started), kindCaption(d.kind), countText(d.size),
                    d.firstTry ? QString("%1 (%2)").arg(countText(*d.firstTry),
                                                        percentText(*d.firstTry, d.size))
                               : none,
                    d.mistakes ? countText(*d.mistakes) : none,
                    time,
                    QString::fromUtf8(d.finished ? "終わった" : "途中まで")});
  }
  fillTable(table_, rows);
  sizeColumns();
  note_->setText(drills.empty() ? QString::fromUtf8("この期間のドリルはありません。")
                 : drills.size() >= static_cast<std::size_t>(Listed)
                     ? QString::fromUtf8("新しい%1回を表示しています。").arg(Listed)
                     : QString::fromUtf8("%1回のドリル（新しい順）").arg(drills.size()));
  // Done after the table is filled, so a current-cell change caused by the refill does not leave
  // the button enabled for a row nobody chose.
  open_->setEnabled(false);
}

// Each column as wide as its heading or the widest figure it can hold, in
// the font the table has now.
void DrillsView::sizeColumns() {
  // One sample per column, in the order of the headings given in the constructor. The loop stops
  // at the shorter of the two counts.
  const QString widest[] = {
      QString("2026/12/31 23:59"),  kindCaption("remainder"), countText(100),
      QString("100 (100%)"),        countText(100),           durationText(59 * 60 + 59),
      QString::fromUtf8("途中まで")};
  const QFontMetrics metrics = table_->fontMetrics();
  for (int c = 0; c < table_->columnCount() && c < static_cast<int>(std::size(widest)); ++c)
    table_->setColumnWidth(c, std::max(metrics.horizontalAdvance(widest[c]) + 16,
                                       table_->horizontalHeader()->sectionSizeHint(c)));
}

void DrillsView::openChosen() {
  const int row = table_->currentRow();
  // Nothing happens without a row in range or a way to ask for problems.
  if (row < 0 || row >= static_cast<int>(drills_.size()) || !problemsOf) return;
  const records::DrillRow& drill = drills_[static_cast<std::size_t>(row)];
  const auto problems = problemsOf(drill.id);

  auto* dialog = new QDialog(this);
  dialog->setObjectName("drillProblems");
  // The dialog is parented to the view and deletes itself once closed, so repeated openings do not
  // pile up.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(QString::fromUtf8("%1 %2のドリル").arg(momentText(drill.started), kindCaption(drill.kind)));
  auto* table = figureTable(
      "problemsTable", QString::fromUtf8("ドリルの問題"),
      {QString::fromUtf8("番号"), QString::fromUtf8("問題"), QString::fromUtf8("1回で正解"),
       QString::fromUtf8("まちがえた数字"), QString::fromUtf8("かかった秒数")});
  std::vector<QStringList> rows;
  // A failed read (nullopt) still opens the dialog, with an empty table and the notice added
  // below.
  for (const records::ProblemRow& p : problems.value_or(std::vector<records::ProblemRow>{})) {
    rows.push_back({QString::number(p.place), factText(p.dividend, p.divisor), firstTryText(p.firstTry), wrongDigitsText(p),
                    p.answerMs ? secondsText(*p.answerMs) : QString::fromUtf8("—")});
  }
  fillTable(table, rows);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  // The Close button emits rejected, and closing deletes the dialog.
  connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::close);
  auto* layout = new QVBoxLayout(dialog);
  if (!problems)
    layout->addWidget(new QLabel(QString::fromUtf8("このドリルの問題を読めませんでした。")));
  layout->addWidget(table, 1);
  layout->addWidget(buttons);
  dialog->resize(620, 480);
  // open() returns at once and makes the dialog modal only to this window.
  dialog->open();
}

}  // namespace qtui
