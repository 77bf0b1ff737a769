/*
 * Shows today's side of the mistake notebook: a summary line, a hint on practising the due facts,
 * a button for a review sheet, and a table of every fact. show is called with the record's facts.
 * It keeps the due ones in due_, and the button's handler later passes due_ to makeReviewSheet.
 * The button therefore acts on the facts of the latest show, and makeReviewSheet has to be set
 * before show for the button to appear.
 */
#include "qt/recordspage/NotebookView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "qt/recordspage/FactMap.h"
#include "qt/recordspage/FigureText.h"

namespace qtui {

NotebookView::NotebookView(QWidget* parent) : QWidget(parent) {
  note_ = new QLabel;
  note_->setObjectName("notebookNote");
  // The rule, where a parent who wonders finds it.
  note_->setToolTip(QString::fromUtf8(
      "まちがえた問題はつぎの日に出てきます。そのとき１回で正解すると、2日、4日、8日と"
      "間をあけてまた出てきて、4回つづけて正解するとノートから消えます。またまちがえると、"
      "はじめからです。"));
  table_ =
      figureTable("notebookTable", QString::fromUtf8("まちがいノート"),
                  {QString::fromUtf8("問題"), QString::fromUtf8("段階"),
                   QString::fromUtf8("つぎの復習"), QString::fromUtf8("さいごにまちがえた日")});
  tonight_ = new QLabel;
  tonight_->setObjectName("notebookTonight");
  tonight_->setWordWrap(true);
  tonight_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  reviewSheet_ = new QPushButton(QString::fromUtf8("きょうの復習プリントを作る(&R)…"));
  reviewSheet_->setObjectName("reviewSheet");
  // This does nothing when no callback is set. An empty answer leaves the hint as it was, and any
  // other answer replaces the hint.
  connect(reviewSheet_, &QPushButton::clicked, this, [this] {
    if (!makeReviewSheet) return;
    const QString told = makeReviewSheet(due_);
    if (!told.isEmpty()) tonight_->setText(told);
  });
  auto* tonight = new QHBoxLayout;
  tonight->addWidget(tonight_, 1);
  tonight->addWidget(reviewSheet_, 0, Qt::AlignTop);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note_);
  layout->addLayout(tonight);
  layout->addWidget(table_, 1);
}

void NotebookView::show(const std::optional<std::vector<records::NotebookFact>>& facts,
                        records::Day today, const QString& pupil) {
  // due_ is rebuilt from scratch, so facts left over from an earlier show never reach the review
  // sheet. When the record is unreadable, due_ stays empty.
  due_.clear();
  if (facts)
    std::copy_if(facts->begin(), facts->end(), std::back_inserter(due_),
                 [today](const records::NotebookFact& f) {
                   // A fact without a positive divisor is never offered for review.
                   return f.divisor > 0 && records::isDue(f, today);
                 });
  // The button's visibility is decided at each show, from whether the callback is set at that
  // moment.
  reviewSheet_->setVisible(static_cast<bool>(makeReviewSheet));
  reviewSheet_->setEnabled(!due_.empty());
  // The command a child's own desktop entry runs, for a parent who starts it by hand.
  const QString command = pupil.isEmpty() ? QString("drimo --review")
                                          : QString("drimo --review --pupil \"%1\"").arg(pupil);
  tonight_->setText(due_.empty()
                        ? QString()
                        : QString::fromUtf8("きょうの問題は「ドリモ ふくしゅう」で練習できます"
                                            "（メニューから、または %1）。プリントにもできます。")
                              .arg(command));
  tonight_->setVisible(!due_.empty());
  std::vector<QStringList> rows;
  // The step is zero-based in the record and is shown one-based against the number of gaps. For
  // example, with four gaps, step 2 reads "3 / 4".
  const int steps = static_cast<int>(std::size(records::ReviewGaps));
  for (const records::NotebookFact& fact : facts.value_or(std::vector<records::NotebookFact>{})) {
    // The table skips these facts just as due_ does.
    if (fact.divisor <= 0) continue;
    const QString due =
        records::isDue(fact, today) ? QString::fromUtf8("きょう") : dayText(fact.place.due);
    rows.push_back({factText(fact.dividend, fact.divisor),
                    QString("%1 / %2").arg(fact.place.step + 1).arg(steps), due,
                    dayText(fact.lastMissed)});
  }
  // The table is filled before the unreadable case returns, so a failed read leaves it empty
  // rather than showing the last record.
  fillTable(table_, rows);
  if (!facts) {
    note_->setText(QString::fromUtf8("記録を読めませんでした。"));
    return;
  }
  // This counts due facts over all facts, with no divisor filter.
  const auto due =
      std::count_if(facts->begin(), facts->end(),
                    [today](const records::NotebookFact& f) { return records::isDue(f, today); });
  note_->setText(facts->empty() ? QString::fromUtf8("まちがいノートは空です。まちがえた問題は、つぎ"
                                                    "の日から「ドリモ ふくしゅう」に出てきます。")
                                : QString::fromUtf8("きょう復習する問題: %1　ノートの問題: %2")
                                      .arg(countText(due),
                                           countText(static_cast<std::int64_t>(facts->size()))));
}

}  // namespace qtui
