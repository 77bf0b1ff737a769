// The mistake notebook on the records page: how many facts are due for
// review today, and every fact in it with its step and the day it comes
// back. The period chosen does not change it: the notebook is of today.
#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "records/Notebook.h"

class QLabel;
class QTableWidget;

namespace qtui {

class NotebookView : public QWidget {
 public:
  explicit NotebookView(QWidget* parent = nullptr);
  // Nothing: the record could not be read.
  void show(const std::optional<std::vector<records::NotebookFact>>& facts, records::Day today);

 private:
  QLabel* note_;
  QTableWidget* table_;
};

}  // namespace qtui
