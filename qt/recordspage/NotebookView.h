// The mistake notebook on the records page: how many facts are due for
// review today, how to practise them tonight (the review window, or a
// review sheet of exactly those), and every fact in it with its step and
// the day it comes back. The period chosen does not change it: the
// notebook is of today.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "records/Notebook.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace qtui {

class NotebookView : public QWidget {
 public:
  explicit NotebookView(QWidget* parent = nullptr);
  // Nothing: the record could not be read. pupil: the child whose record
  // it is, empty for the usual one.
  void show(const std::optional<std::vector<records::NotebookFact>>& facts, records::Day today,
            const QString& pupil = {});

  // Makes the review sheet of the facts due today; what became of it (empty
  // when the teacher changed their mind). Without it there is no button.
  std::function<QString(const std::vector<records::NotebookFact>& due)> makeReviewSheet;

 private:
  std::vector<records::NotebookFact> due_;
  QLabel* note_;
  QLabel* tonight_;
  QPushButton* reviewSheet_;
  QTableWidget* table_;
};

}  // namespace qtui
