// The page "きろく": what a parent or teacher wants to know in a minute — is
// the pupil practising, is it getting better, which divisions are still
// hard — over a period chosen at the top, with the drills, the record
// itself, and a one-page report to print or save. Everything shown comes
// from the records layer's queries; the page opens the record only when it
// is first shown, so the worksheet page starts as quickly as before.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "qt/recordspage/ProgressReport.h"
#include "records/Notebook.h"
#include "records/Progress.h"
#include "records/RecordState.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMessageBox;
class QPagedPaintDevice;
class QPushButton;
class QStackedWidget;

namespace qtui {

class ClassView;
class DrillsView;
class FactMap;
class NotebookView;
class PracticeView;
class RecordFileView;
class TrendView;

class RecordsPage : public QWidget {
 public:
  // recordFile: empty for the pupil's own record in its usual place.
  explicit RecordsPage(const std::string& recordFile = {}, QWidget* parent = nullptr);
  ~RecordsPage() override;

  // Opens the record afresh and shows the chosen period.
  void reload();
  // As the period list does.
  void choosePeriod(int index);
  const records::ProgressPeriod& period() const;
  // The figures on show; none before the page was first shown, or when the
  // record holds nothing or cannot be read.
  const std::optional<records::ProgressFigures>& figures() const { return figures_; }

  // The report: on a printer chosen in the system's dialog, or as a PDF file.
  void printReport();
  void saveReportAsPdf();
  // A certificate of what the record shows was reached, as a PDF file; said
  // when nothing is reached yet.
  void saveCertificate();
  // Draws the report on a printer or PDF writer already set up; false if
  // there is nothing to report or the device would not start.
  bool paintReport(QPagedPaintDevice& device) const;

  // Offers the class on the school's server beside this computer's record
  // (the page takes the view); the period chosen applies to both.
  void addClassView(ClassView* view);
  // 0: this computer's record; 1: the class.
  void showSource(int index);
  // Whose record on this computer: 0 the usual one, then each child added
  // (drimo-records pupils add), by name. The list shows only when there are
  // children.
  void choosePupil(int index);
  QString pupilShown() const;  // empty for the usual record

  // Now, as the page counts its periods (tests fix it).
  std::function<records::Moment()> clock;
  // How a PDF file is chosen and a deletion confirmed (tests answer without
  // a dialog).
  std::function<QString(const QString& suggestedName)> choosePdfFile;
  std::function<bool()> confirmForget;
  // Makes the review sheet of the notebook's facts due today (the window
  // that holds the worksheet page gives it); what became of it.
  std::function<QString(const std::vector<records::NotebookFact>& due)> makeReviewSheet;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void buildControls();
  void redraw();
  void showSection(int index);
  void showPractice();
  void showTrend();
  void showFacts();
  void showNotebook();
  void showDrills();
  void showRecord();

  struct Section {
    const char* caption;
    void (RecordsPage::*fill)();
  };
  static const Section Sections[6];
  std::array<bool, 6> stale_{};  // to be filled when next shown
  void listPupils();
  void switchRecording(bool on);
  void forgetEverything();
  void showError(const QString& message, const QString& detail = {});
  // Paints into a PDF in memory and writes it whole to a file chosen; says
  // where it went. False if nothing was written.
  bool writePdf(const QString& suggestedName, const QString& title,
                const std::function<bool(QPagedPaintDevice&)>& paint);
  // The report of the figures on show; only while there are some.
  ReportContent reportContent() const;

  std::string file_;
  std::optional<records::Location> location_;
  std::optional<records::Location> family_;  // the usual record's place, when the page shows it
  records::OpenedRecord record_;
  bool opened_ = false;
  int period_ = 0;
  std::optional<records::ProgressFigures> figures_;
  records::ProgressFigures shown_;  // the figures, or the empty period

  QHBoxLayout* top_ = nullptr;
  QStackedWidget* sources_ = nullptr;  // this computer's record, the class
  ClassView* classView_ = nullptr;
  QComboBox* source_ = nullptr;
  QComboBox* periods_ = nullptr;
  QComboBox* pupils_ = nullptr;
  QWidget* pupilsCaption_ = nullptr;
  QLineEdit* name_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* savePdf_ = nullptr;
  QPushButton* certificate_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* change_ = nullptr;  // getting better? in one sentence, or hidden
  QListWidget* sections_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  PracticeView* practice_ = nullptr;
  TrendView* trend_ = nullptr;
  FactMap* facts_ = nullptr;
  NotebookView* notebook_ = nullptr;
  DrillsView* drills_ = nullptr;
  RecordFileView* fileView_ = nullptr;
  QPointer<QMessageBox> errorBox_;
};

}  // namespace qtui
