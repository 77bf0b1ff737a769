// The record itself: where it is kept, how large it is, whether recording
// is on (a switch), deleting every record (asked first), and what went wrong
// with it, in plain Japanese.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "records/RecordState.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace qtui {

class RecordFileView : public QWidget {
 public:
  explicit RecordFileView(QWidget* parent = nullptr);
  // notes: what opening the record met (a file set aside, a newer file).
  void show(const records::RecordState& state, const std::vector<records::Fault>& faults,
            const QStringList& notes);

  std::function<void(bool on)> switchRecording;
  std::function<void()> forgetEverything;

 private:
  QLabel* where_;
  QLabel* size_;
  QCheckBox* recording_;
  QPushButton* forget_;
  QListWidget* faults_;
};

}  // namespace qtui
