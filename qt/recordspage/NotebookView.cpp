#include "qt/recordspage/NotebookView.h"

#include <QLabel>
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
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note_);
  layout->addWidget(table_, 1);
}

void NotebookView::show(const std::optional<std::vector<records::NotebookFact>>& facts,
                        records::Day today) {
  std::vector<QStringList> rows;
  const int steps = static_cast<int>(std::size(records::ReviewGaps));
  for (const records::NotebookFact& fact : facts.value_or(std::vector<records::NotebookFact>{})) {
    if (fact.divisor <= 0) continue;
    const QString due =
        records::isDue(fact, today) ? QString::fromUtf8("きょう") : dayText(fact.place.due);
    rows.push_back({factText(fact.dividend, fact.divisor),
                    QString("%1 / %2").arg(fact.place.step + 1).arg(steps), due,
                    dayText(fact.lastMissed)});
  }
  fillTable(table_, rows);
  if (!facts) {
    note_->setText(QString::fromUtf8("記録を読めませんでした。"));
    return;
  }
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
