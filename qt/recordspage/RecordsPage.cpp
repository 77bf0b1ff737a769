/*
 * Builds the records page: a top row of pickers and report buttons, a status line, and a list of
 * six sections beside a stack of views, optionally stacked with a class view. The record is opened
 * by reload, first from showEvent and again when a pupil is chosen or everything is forgotten.
 * redraw then reads the chosen period's figures into figures_ and shown_, refreshes the status
 * line, the change line and the buttons, and marks every section stale. showSection fills a
 * section only when it is both shown and stale, through the member pointer in Sections. Reports
 * and certificates go through writePdf, which paints into memory before writing the chosen file
 * whole.
 */
#include "qt/recordspage/RecordsPage.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "files/WholeFile.h"
#include "qt/TeacherDialogs.h"
#include "qt/recordspage/Certificate.h"
#include "qt/recordspage/ClassView.h"
#include "qt/recordspage/DrillsView.h"
#include "qt/recordspage/FactMap.h"
#include "qt/recordspage/FigureText.h"
#include "qt/recordspage/NotebookView.h"
#include "qt/recordspage/PracticeView.h"
#include "qt/recordspage/ProgressReport.h"
#include "qt/recordspage/RecordFileView.h"
#include "qt/recordspage/TrendView.h"
#include "records/Comparison.h"
#include "records/Forget.h"
#include "records/Milestones.h"
#include "records/Reading.h"

namespace qtui {
namespace {

// At most this many faults are read from the record for the list in the record section.
constexpr int FaultsShown = 50;
// Passed to factHistory, which counts back from today's local day.
constexpr int HistoryMonths = 6;  // of a fact pointed at on the map

QString text(const std::string& s) { return QString::fromStdString(s); }

// Seconds since the epoch at the start of the day, the form listDrills takes for its bounds.
std::int64_t localSeconds(records::Day day) {
  return std::chrono::sys_seconds(day).time_since_epoch().count();
}

// The record's own folder: the usual place, or the folder of the file given.
std::optional<records::Location> locationOf(const std::string& file) {
  // An empty name means the usual place; locate's result, which may be empty, is passed on as it
  // is.
  if (file.empty()) return records::locate();
  // Only '/' is searched: "a/b/drills.db" gives the folder "a/b", and a bare "drills.db" gives
  // ".".
  const std::size_t slash = file.rfind('/');
  return records::Location{slash == std::string::npos ? "." : file.substr(0, slash)};
}

}  // namespace

// The sections, in the order a parent asks: the view and the step that
// fills it.
const RecordsPage::Section RecordsPage::Sections[6] = {
    {"練習のようす", &RecordsPage::showPractice}, {"のびぐあい", &RecordsPage::showTrend},
    {"にがてな問題", &RecordsPage::showFacts},    {"ドリル", &RecordsPage::showDrills},
    {"記録について", &RecordsPage::showRecord},   {"まちがいノート", &RecordsPage::showNotebook},
};

// With no file given, the usual place decides file_ and also becomes family_, which the pupil list
// needs. A file given by name leaves family_ empty, so only the usual entry is listed and
// choosePupil returns at once.
RecordsPage::RecordsPage(const std::string& recordFile, QWidget* parent)
    : QWidget(parent), clock(records::now), file_(recordFile), location_(locationOf(recordFile)) {
  if (file_.empty() && location_) {
    file_ = location_->file();
    family_ = location_;
  }
  choosePdfFile = [this](const QString& suggestedName) {
    return askPdfFile(this, QString::fromUtf8("レポートをPDFに保存"), suggestedName);
  };
  // Cancel is the default button, so pressing Enter alone does not delete.
  confirmForget = [this] {
    return QMessageBox::question(
               this, QString::fromUtf8("記録をすべて消す"),
               QString::fromUtf8("これまでのドリルの記録をすべて消します。元には戻せません。消しますか？"),
               QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Yes;
  };
  buildControls();
}

RecordsPage::~RecordsPage() = default;

void RecordsPage::buildControls() {
  periods_ = new QComboBox;
  periods_->setObjectName("period");
  periods_->setAccessibleName(QString::fromUtf8("期間"));
  for (const records::ProgressPeriod& period : records::ProgressPeriods)
    periods_->addItem(QString::fromUtf8(period.caption));
  // The items follow ProgressPeriods in order, so a combo index is also the period_ index.
  connect(periods_, &QComboBox::currentIndexChanged, this, [this](int index) { choosePeriod(index); });
  auto* periodCaption = new QLabel(QString::fromUtf8("期間(&K):"));
  periodCaption->setBuddy(periods_);

  name_ = new QLineEdit;
  name_->setObjectName("pupilName");
  name_->setAccessibleName(QString::fromUtf8("レポートに書く名前"));
  name_->setPlaceholderText(QString::fromUtf8("レポートに書く名前"));
  name_->setMaximumWidth(200);
  auto* nameCaption = new QLabel(QString::fromUtf8("名前(&N):"));
  nameCaption->setBuddy(name_);

  print_ = new QPushButton(QString::fromUtf8("レポートを印刷…"));
  print_->setObjectName("printReport");
  savePdf_ = new QPushButton(QString::fromUtf8("レポートをPDFに…"));
  savePdf_->setObjectName("saveReport");
  connect(print_, &QPushButton::clicked, this, [this] { printReport(); });
  connect(savePdf_, &QPushButton::clicked, this, [this] { saveReportAsPdf(); });
  certificate_ = new QPushButton(QString::fromUtf8("しょうじょうを作る…"));
  certificate_->setObjectName("certificate");
  certificate_->setToolTip(
      QString::fromUtf8("7日つづけて練習した、1回で正解が100問になった、まちがいノートの問題を"
                        "おぼえた、という記録があると作れます。"));
  connect(certificate_, &QPushButton::clicked, this, [this] { saveCertificate(); });

  pupils_ = new QComboBox;
  pupils_->setObjectName("pupil");
  pupils_->setAccessibleName(QString::fromUtf8("だれの記録"));
  // activated fires only on a user's choice, not on the setCurrentIndex calls in listPupils and
  // choosePupil, so relisting the pupils does not trigger a reload.
  connect(pupils_, &QComboBox::activated, this, [this](int index) { choosePupil(index); });
  auto* pupilsCaption = new QLabel(QString::fromUtf8("だれの記録(&W):"));
  pupilsCaption->setBuddy(pupils_);
  pupilsCaption_ = pupilsCaption;

  // Kept in top_ so that addClassView can insert the source picker at the front of the row.
  auto* top = top_ = new QHBoxLayout;
  top->addWidget(pupilsCaption);
  top->addWidget(pupils_);
  top->addSpacing(16);
  top->addWidget(periodCaption);
  top->addWidget(periods_);
  top->addSpacing(16);
  top->addWidget(nameCaption);
  top->addWidget(name_);
  top->addStretch();
  top->addWidget(print_);
  top->addWidget(savePdf_);
  top->addWidget(certificate_);

  status_ = new QLabel;
  status_->setObjectName("recordStatus");
  status_->setWordWrap(true);
  change_ = new QLabel;
  change_->setObjectName("change");
  change_->setWordWrap(true);
  change_->setTextFormat(Qt::PlainText);
  change_->setStyleSheet("font-weight: bold");  // the window's font, made bold
  // Hidden until redraw finds a recent change to state.
  change_->hide();

  practice_ = new PracticeView;
  trend_ = new TrendView;
  facts_ = new FactMap;
  drills_ = new DrillsView;
  fileView_ = new RecordFileView;
  // Asked by the map when a fact is pointed at. With no open record the history is empty, and the
  // read's cause is never shown.
  facts_->history = [this](const records::FactRange& range) {
    std::string cause;
    return record_.db ? records::factHistory(*record_.db, range, HistoryMonths,
                                             records::localDay(clock()), cause)
                      : std::vector<records::FactMonth>{};
  };
  // Gives nullopt both when no record is open and when readDrill returns nothing.
  drills_->problemsOf = [this](std::int64_t drill) {
    std::string cause;
    std::optional<records::DrillRecord> read;
    if (record_.db) read = records::readDrill(*record_.db, drill, cause);
    return read ? std::optional(read->problems) : std::nullopt;
  };
  fileView_->switchRecording = [this](bool on) { switchRecording(on); };
  fileView_->forgetEverything = [this] { forgetEverything(); };

  sections_ = new QListWidget;
  sections_->setObjectName("sections");
  sections_->setAccessibleName(QString::fromUtf8("見るもの"));
  pages_ = new QStackedWidget;
  notebook_ = new NotebookView;
  // As Sections.
  QWidget* const views[] = {practice_, trend_, facts_, drills_, fileView_, notebook_};
  // views must keep the order of Sections. One row index selects the list item, the stacked page,
  // the stale_ flag and the fill method.
  for (std::size_t i = 0; i < std::size(Sections); ++i) {
    sections_->addItem(QString::fromUtf8(Sections[i].caption));
    pages_->addWidget(views[i]);
  }
  sections_->setSpacing(6);
  // Wide enough for the longest caption, plus room for the list's frame.
  sections_->setFixedWidth(sections_->sizeHintForColumn(0) + 28);
  connect(sections_, &QListWidget::currentRowChanged, this, [this](int row) { showSection(row); });
  // This already fires showSection(0). That only switches the page, because opened_ stays false
  // until reload.
  sections_->setCurrentRow(0);

  // The page's own content is index 0 of sources_. addClassView adds the class view as index 1,
  // which showSource and redraw both test.
  auto* own = new QWidget;
  auto* body = new QHBoxLayout(own);
  body->setContentsMargins(0, 0, 0, 0);
  body->addWidget(sections_);
  body->addWidget(pages_, 1);
  sources_ = new QStackedWidget;
  sources_->addWidget(own);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(change_);
  layout->addWidget(status_);
  layout->addWidget(sources_, 1);
}

// Each call adds another page to sources_ and another source picker, inserted at the front of the
// top row.
void RecordsPage::addClassView(ClassView* view) {
  classView_ = view;
  sources_->addWidget(view);
  source_ = new QComboBox;
  source_->setObjectName("recordSource");
  source_->setAccessibleName(QString::fromUtf8("見る記録"));
  source_->addItems({QString::fromUtf8("この端末の記録"), QString::fromUtf8("クラス（学校のサーバー）")});
  connect(source_, &QComboBox::currentIndexChanged, this, [this](int index) { showSource(index); });
  auto* caption = new QLabel(QString::fromUtf8("見る記録(&V):"));
  caption->setBuddy(source_);
  top_->insertWidget(0, caption);
  top_->insertWidget(1, source_);
  top_->insertSpacing(2, 16);
}

void RecordsPage::showSource(int index) {
  // Without a class view there is only one source, so the call is ignored.
  if (!classView_ || index < 0 || index > 1) return;
  // Keeps the picker in step when this is called directly. The signal this raises calls back with
  // the same index, and the two are then equal.
  if (source_->currentIndex() != index) source_->setCurrentIndex(index);
  sources_->setCurrentIndex(index);
  // The report and the lines above the sections are this computer's.
  status_->setVisible(index == 0);
  if (index != 0) change_->hide();
  name_->setEnabled(index == 0);
  // Both report buttons go off even for index 0. The redraw below turns them back on when the
  // period has drills, but before the first open they stay off.
  print_->setEnabled(false);
  savePdf_->setEnabled(false);
  certificate_->setEnabled(index == 0);
  // Before the first open, drawing waits for reload.
  if (opened_) redraw();
}

void RecordsPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The record is opened the first time the page is shown, not when it is built. Later showings
  // keep what was read until reload.
  if (!opened_) reload();
}

void RecordsPage::listPupils() {
  // Taken before the list is cleared, since pupilShown reads the combo's current text.
  const QString shown = pupilShown();
  pupils_->clear();
  pupils_->addItem(QString::fromUtf8("いつもの記録"));
  if (family_)
    for (const std::string& name : records::addedPupils(*family_)) pupils_->addItem(text(name));
  // findText gives -1 when that name is no longer among the added pupils.
  const int at = shown.isEmpty() ? 0 : pupils_->findText(shown);
  // A child removed meanwhile: back to the usual record.
  if (at < 0) {
    location_ = family_;
    file_ = family_->file();
  }
  // A -1 from findText becomes 0, the usual record.
  pupils_->setCurrentIndex(std::max(at, 0));
  // Only a computer shared by children has a choice to make.
  pupils_->setVisible(pupils_->count() > 1);
  pupilsCaption_->setVisible(pupils_->count() > 1);
}

QString RecordsPage::pupilShown() const {
  // A location whose folder differs from the family folder belongs to a child, and the combo's
  // current text is then that child's name. The result is empty otherwise, including for a file
  // given by name.
  return family_ && location_ && location_->folder != family_->folder ? pupils_->currentText()
                                                                      : QString();
}

void RecordsPage::choosePupil(int index) {
  // Needs the family place; without it there is only the one record.
  if (!family_ || index < 0 || index >= pupils_->count()) return;
  if (pupils_->currentIndex() != index) pupils_->setCurrentIndex(index);
  // Index 0 is the usual record. Any other index is resolved by the pupil's name through
  // pupilLocation.
  location_ = index == 0 ? *family_
                         : records::pupilLocation(*family_, pupils_->itemText(index).toStdString());
  file_ = location_->file();
  // The report is of the child shown.
  name_->setText(index == 0 ? QString() : pupils_->itemText(index));
  reload();
}

void RecordsPage::reload() {
  // Set first so that redraw and showSection actually fill the sections.
  opened_ = true;
  // Runs before opening, because it may move file_ back to the usual record when the child shown
  // has been removed.
  listPupils();
  // Replaces the previous record. Its db, cause, movedAside and newer are what the sections and
  // status line read.
  record_ = records::openForReading(file_, clock());
  redraw();
}

const records::ProgressPeriod& RecordsPage::period() const {
  // period_ stays within ProgressPeriods because choosePeriod rejects any other index.
  return records::ProgressPeriods[period_];
}

void RecordsPage::choosePeriod(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(records::ProgressPeriods))) return;
  period_ = index;
  if (periods_->currentIndex() != index) periods_->setCurrentIndex(index);
  if (opened_) redraw();
}

void RecordsPage::redraw() {
  // With the class source shown, only the class view is redrawn; figures_, the status line and the
  // sections keep what they had.
  if (classView_ && sources_->currentIndex() == 1) return classView_->show(period(), clock());
  std::string cause;
  // Cleared first, so a failed read cannot leave the previous figures on show.
  figures_.reset();
  if (record_.db) figures_ = records::readProgress(*record_.db, period(), clock(), cause);
  // shown_ falls back to the empty period, so the views and the day range always have something to
  // draw.
  shown_ = figures_ ? *figures_ : records::noProgress(period(), clock());

  // The cases are tried in order: the record failed to open (no db, cause set); it opened but the
  // figures could not be read; there is no record yet (no db, no cause); or the figures were read
  // and their first and last day are shown.
  if (!record_.db && !record_.cause.empty())
    status_->setText(QString::fromUtf8("記録を開けませんでした。「記録について」を見てください。"));
  else if (record_.db && !figures_)
    status_->setText(QString::fromUtf8("記録を読めませんでした: ") + text(cause));
  else if (!record_.db)
    status_->setText(QString::fromUtf8("まだ記録がありません。ドリモでドリルをすると、ここに出てきます。"));
  else
    status_->setText(QString::fromUtf8("%1〜%2").arg(dayText(shown_.first), dayText(shown_.last)));
  const std::optional<records::Change> change =
      figures_ ? records::recentChange(*figures_, period()) : std::nullopt;
  change_->setText(change ? text(records::changeSentence(*change)) : QString());
  change_->setVisible(change.has_value());
  // The report needs at least one drill in the chosen period. The certificate needs only an open
  // record, whatever the period.
  const bool something = figures_ && figures_->drills > 0;
  print_->setEnabled(something);
  savePdf_->setEnabled(something);
  certificate_->setEnabled(static_cast<bool>(record_.db));  // milestones are of the whole record

  // Only the section on show is drawn now; the others when they are chosen.
  std::fill(stale_.begin(), stale_.end(), true);
  // A row of -1, meaning nothing is selected, is ignored by showSection.
  showSection(sections_->currentRow());
}

void RecordsPage::showSection(int index) {
  if (index < 0 || index >= static_cast<int>(stale_.size())) return;
  pages_->setCurrentIndex(index);
  // Before reload, or when the section is already up to date, only the visible page changes.
  if (!opened_ || !stale_[static_cast<std::size_t>(index)]) return;
  stale_[static_cast<std::size_t>(index)] = false;
  (this->*Sections[index].fill)();
}

// These three draw from shown_, so when nothing was read they draw the empty period.
void RecordsPage::showPractice() { practice_->show(shown_, period()); }
void RecordsPage::showTrend() { trend_->show(shown_, period()); }
void RecordsPage::showFacts() { facts_->show(shown_); }

void RecordsPage::showNotebook() {
  std::string cause;
  std::optional<std::vector<records::NotebookFact>> facts;
  const records::Day today = records::localDay(clock());
  // A failed read leaves facts as nullopt, and the view receives that.
  if (record_.db) facts = records::readNotebook(*record_.db, today, {}, cause);
  // No record yet: nothing was missed.
  if (!record_.db && record_.cause.empty()) facts.emplace();
  // Passed on at each fill, so a makeReviewSheet set after the page was built still reaches the
  // view.
  notebook_->makeReviewSheet = makeReviewSheet;
  notebook_->show(facts, today, pupilShown());
}

void RecordsPage::showDrills() {
  std::string cause;
  std::optional<std::vector<records::DrillRow>> drills;
  // The range is half open: for a seven-day period starting on day d, it runs from d's start to
  // the start of d plus 7 days, so the last day counts whole.
  if (record_.db)
    drills = records::listDrills(*record_.db, localSeconds(shown_.first),
                                 localSeconds(shown_.last + std::chrono::days(1)),
                                 DrillsView::Listed, cause);
  // A list that could not be read is drawn as empty.
  drills_->show(drills.value_or(std::vector<records::DrillRow>{}));
}

void RecordsPage::showRecord() {
  QStringList notes;
  if (!record_.movedAside.empty())
    notes << QString::fromUtf8("記録ファイルが壊れていたので %1 として残し、新しい記録を始めました。")
                 .arg(text(record_.movedAside));
  if (record_.newer)
    notes << QString::fromUtf8("新しいドリモで作られた記録です。読むだけで、書き込みません。");
  // Drills dated after today are noted whenever figures exist. The open failure's cause is noted
  // only when there is no db and a cause was recorded.
  if (figures_ && figures_->later.drills > 0)
    notes << QString::fromUtf8(
                 "きょうより後の日付のドリルが %1回あります（%2〜%3）。パソコンの時計が"
                 "ずれていたのかもしれません。どの期間の数にも入れていません。")
                 .arg(countText(figures_->later.drills), dayText(figures_->later.first),
                      dayText(figures_->later.last));
  else if (!record_.db && !record_.cause.empty())
    notes << QString::fromUtf8("記録を開けませんでした（%1）。").arg(text(record_.cause));
  std::vector<records::Fault> faults;
  std::string cause;
  // With no db, faults stays empty; a read's cause is not shown.
  if (record_.db) faults = records::recordFaults(*record_.db, FaultsShown, cause);
  fileView_->show(records::recordState(location_, file_), faults, notes);
}

void RecordsPage::switchRecording(bool on) {
  std::string cause;
  // With no location there is nothing to switch, and cause stays empty, so the error has no
  // detail.
  if (!location_ || !records::switchRecording(*location_, on, cause))
    showError(QString::fromUtf8("記録の入・切を変えられませんでした。"), text(cause));
  // Redrawn either way, so the section shows whatever recordState reports after the attempt.
  showRecord();
}

void RecordsPage::forgetEverything() {
  // Forgetting works on the record in its own place only, never on a file
  // of another name that the page was given to show.
  if (!location_ || location_->file() != file_ || !confirmForget()) return;
  std::string cause;
  // A record marked newer is refused before anything is deleted. cause is empty then, so the error
  // carries no detail.
  if (record_.newer || !records::forgetEverything(*location_, cause))
    showError(QString::fromUtf8("記録を消せませんでした。"), text(cause));
  // Reloaded either way, so the page shows what is left.
  reload();
}

ReportContent RecordsPage::reportContent() const {
  // Requires figures_ to hold a value; paintReport checks before calling this.
  return {name_->text().trimmed(), period(), *figures_, records::localDay(clock())};
}

bool RecordsPage::paintReport(QPagedPaintDevice& device) const {
  return figures_ && paintProgressReport(device, reportContent());
}

void RecordsPage::printReport() {
  if (!figures_) return;
  // Checked before the dialog, so the user is not asked to choose from no printers.
  if (QPrinterInfo::availablePrinters().isEmpty())
    return showError(QString::fromUtf8(
        "プリンタが見つかりません。プリンタがつながっていて、電源が入っているかを確かめてください。"
        "ファイルにするときは「レポートをPDFに…」を使ってください。"));
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  // Cancelling the dialog prints nothing and says nothing.
  if (dialog.exec() != QDialog::Accepted) return;
  // paintReport is false both with no figures and when the printer would not start.
  if (!paintReport(printer)) showError(QString::fromUtf8("印刷を始められませんでした。"));
}

void RecordsPage::saveReportAsPdf() {
  if (!figures_) return;
  // The suggested name carries the ISO day of the period's last day.
  writePdf(QString::fromUtf8("ドリモ_レポート_%1.pdf").arg(text(records::isoDay(figures_->last))),
           QString::fromUtf8("ドリモ 学習のようす"),
           [this](QPagedPaintDevice& device) { return paintReport(device); });
}

void RecordsPage::saveCertificate() {
  // Without a record nothing happens; redraw already keeps the button off then.
  if (!record_.db) return;
  std::string cause;
  const records::Moment now = clock();
  // Milestones cover the whole record, not the chosen period.
  const std::optional<records::Milestones> reached =
      records::readMilestones(*record_.db, now, cause);
  if (!reached) return showError(QString::fromUtf8("記録を読めませんでした。"), text(cause));
  QStringList lines;
  for (const std::string& line : records::milestoneLines(*reached)) lines << text(line);
  if (lines.isEmpty())
    return showError(QString::fromUtf8(
        "しょうじょうになる記録は、まだありません。7日つづけて練習する、1回で正解が100問になる、"
        "まちがいノートの問題をおぼえる、のどれかで作れます。"));
  const CertificateContent content{name_->text().trimmed(), lines, records::localDay(now)};
  // The lambda takes content by reference. This is sound because writePdf calls paint before it
  // returns.
  writePdf(QString::fromUtf8("ドリモ_しょうじょう_%1.pdf").arg(text(records::isoDay(content.day))),
           QString::fromUtf8("ドリモ しょうじょう"),
           [&content](QPagedPaintDevice& device) { return paintCertificate(device, content); });
}

bool RecordsPage::writePdf(const QString& suggestedName, const QString& title,
                           const std::function<bool(QPagedPaintDevice&)>& paint) {
  // The suggestion is placed in saveFolder. An empty answer means the choice was cancelled, and
  // nothing is written.
  const QString path = choosePdfFile(QDir(saveFolder()).filePath(suggestedName));
  if (path.isEmpty()) return false;
  // Made in memory, written whole: a failure leaves any earlier file as it was.
  QByteArray pdf;
  {
    // The braces end the writer and the buffer before the bytes in pdf are handed to writeWhole.
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // A4 pages with 15 mm margins at 300 dots per inch.
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setResolution(300);
    writer.setTitle(title);
    if (!paint(writer)) {
      showError(QString::fromUtf8("%1を作れませんでした。").arg(title));
      return false;
    }
  }
  const files::WriteResult written =
      files::writeWhole(path.toStdString(), std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())),
                        {.replaceReadOnly = true});
  if (!written) {
    showError(QString::fromUtf8("「%1」に保存できませんでした。フォルダがあるか、そこに書き込めるかを確かめてください。")
                  .arg(QFileInfo(path).fileName()),
              text(written.cause));
    return false;
  }
  // Where it went, beside the period on show.
  status_->setText(
      QString::fromUtf8("%1〜%2　%3 を %4 に保存しました。")
          .arg(dayText(shown_.first), dayText(shown_.last), title, QDir::toNativeSeparators(path)));
  return true;
}

void RecordsPage::showError(const QString& message, const QString& detail) {
  showErrorBox(errorBox_, this, QString::fromUtf8("ドリモ きろく"), message, detail);
}

}  // namespace qtui
