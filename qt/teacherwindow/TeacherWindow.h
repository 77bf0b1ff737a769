// The window drimo-worksheet opens: two pages, the worksheets ("プリント")
// and the pupil's record ("きろく"). Each page is a widget of its own; the
// window only holds them.
#pragma once

#include <QTabWidget>
#include <string>

namespace qtui {

class RecordsPage;
class SheetWindow;

class TeacherWindow : public QTabWidget {
 public:
  // recordFile: the record the きろく page reads (empty: the default place).
  explicit TeacherWindow(const std::string& recordFile = {}, QWidget* parent = nullptr);

  SheetWindow* sheets() const { return sheets_; }
  RecordsPage* records() const { return records_; }

 private:
  SheetWindow* sheets_;
  RecordsPage* records_;
};

}  // namespace qtui
