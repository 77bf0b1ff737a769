// The class on the school's server, for its teacher: a table of the pupils
// with their practice and first-try rate over the period, the class's map of
// hard facts (what to teach tomorrow), and any pupil's own page drawn by the
// views of a pupil's own record. Every read runs off the window's thread, so
// a server that is slow, down or refusing is a line on the page, never a
// window that stops answering.
#pragma once

#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "records/Progress.h"
#include "records/server/ClassReading.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
template <typename T>
class QFutureWatcher;

namespace qtui {

class FactMap;
class PracticeView;
class TrendView;

// An open connection to the server, or none (and why); stop, once set, ends
// any wait of the connection, its opening included.
using OpenServer =
    std::function<records::server::Connection(std::string& cause, const std::atomic<bool>* stop)>;
// The server of the settings files (libpq's conventions for what they leave out).
records::server::Connection openConfiguredServer(std::string& cause, const std::atomic<bool>* stop);
// Whether this computer names a school server at all.
bool serverConfigured();

// What one read brings back.
struct ClassRead {
  std::vector<std::string> classes;  // those the teacher may read
  std::string className;             // the one read
  std::optional<records::server::ClassFigures> figures;
  std::string pupil;  // whose own page is open, if any
  std::optional<records::ProgressFigures> pupilFigures;
  std::string cause;  // why nothing came, in the server's words
};

// One read on whatever thread calls it: the classes, the class named (the
// first one when none is), and the pupil's own figures when one is named.
ClassRead readFromServer(const OpenServer& open, const std::string& className,
                         const std::string& pupil, const records::ProgressPeriod& period,
                         const records::Moment& now,
                         std::shared_ptr<const std::atomic<bool>> stop = nullptr);

class ClassView : public QWidget {
 public:
  explicit ClassView(OpenServer open, QWidget* parent = nullptr);
  ~ClassView() override;

  // Reads the class over the period again.
  void show(const records::ProgressPeriod& period, const records::Moment& now);
  // As the class list does.
  void chooseClass(const QString& className);
  // Opens the own page of the pupil chosen in the table.
  void openChosenPupil();

  // Prints new login cards for the class shown (the teachers' window sets it;
  // without it there is no button): what became of them, for the status line.
  std::function<QString(const std::string& className, std::size_t pupils)> printCards;
  // As the button does.
  void printClassCards();

  // While a read is under way (tests and the screenshot tool wait for it).
  bool reading() const;
  // The last read taken.
  const ClassRead& lastRead() const { return read_; }

 private:
  void startReading();
  void take(ClassRead read);
  void showPupils();
  void showPupilPage();

  OpenServer open_;
  // Set when the view goes: a read under way stops waiting for the server,
  // so a closed window never lingers as a process.
  std::shared_ptr<std::atomic<bool>> stop_;
  const records::ProgressPeriod* period_ = nullptr;
  records::Moment now_;
  std::string className_;
  std::string pupil_;
  ClassRead read_;
  bool reading_ = false;  // until the last read's answer is taken
  QFutureWatcher<ClassRead>* watcher_;

  QComboBox* classes_;
  QLabel* status_;
  QTabWidget* parts_;
  QTableWidget* pupils_;
  QPushButton* openPupil_;
  QPushButton* cards_;
  FactMap* classFacts_;
  QWidget* pupilPage_;
  QLabel* pupilCaption_;
  PracticeView* pupilPractice_;
  TrendView* pupilTrend_;
  FactMap* pupilFacts_;
};

}  // namespace qtui
