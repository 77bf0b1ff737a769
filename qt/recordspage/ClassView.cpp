/*
 * Shows a class's records from the school server: its pupils, the facts the class finds hard, and
 * one chosen pupil's page. show(), chooseClass() and openChosenPupil() record what is wanted and
 * call startReading(), which runs readFromServer on a worker thread. The result returns through
 * watcher_ to take(), which fills the class list, the status line and the three parts. The
 * connection is opened by the OpenServer function given to the constructor, and stop_ is shared
 * with every read so that a read can stop early.
 */
#include "qt/recordspage/ClassView.h"

#include <QComboBox>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

#include "qt/recordspage/FactMap.h"
#include "qt/recordspage/FigureText.h"
#include "qt/recordspage/PracticeView.h"
#include "qt/recordspage/TrendView.h"
#include "records/server/Settings.h"

namespace qtui {
namespace {

QString text(const std::string& s) { return QString::fromStdString(s); }

// A name from the server as the page shows it: any text a role may have,
// taken as plain text (its labels never read it as markup), on one line,
// a control character shown as �.
QString nameText(const std::string& name) {
  QString shown = QString::fromStdString(name);
  // Control characters such as a newline or tab become the replacement character, so a name never
  // breaks a label or a table cell onto another line.
  for (QChar& c : shown)
    if (c.category() == QChar::Other_Control) c = QChar::ReplacementCharacter;
  return shown;
}

// The same in a tab's caption, where & marks a shortcut key.
QString tabNameText(const std::string& name) { return nameText(name).replace('&', "&&"); }

// The parts of the view, in the order a teacher looks: who practises, what
// the class finds hard, one pupil.
enum Part { Pupils, ClassFacts, PupilPage };

// The class's facts as the map draws them.
records::ProgressFigures mapFigures(const records::server::ClassFigures& figures) {
  // Copies only the fields the fact map draws; the class's pupil list is left out.
  records::ProgressFigures map;
  map.first = figures.first;
  map.last = figures.last;
  map.facts = figures.facts;
  map.mostMissed = figures.mostMissed;
  return map;
}

}  // namespace

records::server::Connection openConfiguredServer(std::string& cause,
                                                 const std::atomic<bool>* stop) {
  // Settings are read again each time, so an edited configuration counts from the next read.
  const records::server::LoadedSettings loaded = records::server::loadSettings(records::server::settingsPaths());
  if (!loaded.settings || !loaded.configured) {
    // Without a configured server the cause is a fixed sentence; a configured but unreadable file
    // gives the loader's own fault.
    cause = loaded.configured ? loaded.fault : "no records.conf names a school server";
    return {};
  }
  const auto parameters = records::server::connectionParameters(*loaded.settings, cause);
  // A failure to get parameters leaves its reason in cause and returns a closed connection.
  return parameters ? records::server::Connection::open(*parameters, cause, stop)
                    : records::server::Connection();
}

// Loads the settings afresh on each call, just as opening does.
bool serverConfigured() { return records::server::loadSettings(records::server::settingsPaths()).configured; }

ClassRead readFromServer(const OpenServer& open, const std::string& className,
                         const std::string& pupil, const records::ProgressPeriod& period,
                         const records::Moment& now,
                         std::shared_ptr<const std::atomic<bool>> stop) {
  // Runs on a worker thread with its own copies of every argument. Each failure returns early with
  // cause set and whatever was filled so far.
  ClassRead read;
  read.pupil = pupil;
  // The stop flag stays alive through this shared pointer even after the view is gone.
  records::server::Connection server = open(read.cause, stop.get());
  if (!server) return read;
  std::optional<std::vector<std::string>> classes = records::server::readableClasses(server, read.cause);
  if (!classes) return read;
  read.classes = std::move(*classes);
  // The requested class is kept only if the server lists it as readable; otherwise, including when
  // no class was requested, the first readable class is used.
  const bool known = std::find(read.classes.begin(), read.classes.end(), className) != read.classes.end();
  if (!known && read.classes.empty()) return read;
  read.className = known ? className : read.classes.front();
  read.figures = records::server::readClass(server, read.className, period, now, read.cause);
  // A pupil's figures are read only when the class could be read and a pupil is chosen.
  if (read.figures && !pupil.empty())
    read.pupilFigures = records::server::readPupilProgress(server, pupil, period, now, read.cause);
  return read;
}

ClassView::ClassView(OpenServer open, QWidget* parent)
    : QWidget(parent),
      open_(std::move(open)),
      stop_(std::make_shared<std::atomic<bool>>(false)),
      watcher_(new QFutureWatcher<ClassRead>(this)) {
  setObjectName("classView");
  // finished arrives on the GUI thread, so take() can touch widgets.
  connect(watcher_, &QFutureWatcher<ClassRead>::finished, this, [this] { take(watcher_->result()); });

  classes_ = new QComboBox;
  classes_->setObjectName("className");
  classes_->setAccessibleName(QString::fromUtf8("クラス"));
  classes_->setMinimumContentsLength(6);
  // activated comes only from the teacher's choice, so the setCurrentIndex() call in take() does
  // not start another read.
  connect(classes_, &QComboBox::activated, this,
          [this](int index) { chooseClass(classes_->itemData(index).toString()); });
  auto* classCaption = new QLabel(QString::fromUtf8("クラス(&C):"));
  classCaption->setBuddy(classes_);
  status_ = new QLabel;
  status_->setObjectName("classStatus");
  status_->setWordWrap(true);
  // Plain text, because server names and error causes are put into this label.
  status_->setTextFormat(Qt::PlainText);
  cards_ = new QPushButton(QString::fromUtf8("ログインカードを印刷(&L)…"));
  cards_->setObjectName("printCards");
  cards_->setToolTip(
      QString::fromUtf8("このクラスの子どもたちのログインカードを、新しいコードで印刷します"));
  // Stays hidden until showPupils() finds a card printer set.
  cards_->setVisible(false);
  cards_->setEnabled(false);
  connect(cards_, &QPushButton::clicked, this, [this] { printClassCards(); });
  auto* top = new QHBoxLayout;
  top->addWidget(classCaption);
  top->addWidget(classes_);
  top->addSpacing(12);
  top->addWidget(status_, 1);
  top->addWidget(cards_);

  pupils_ = figureTable(
      "classPupils", QString::fromUtf8("クラスの子どもたち"),
      {QString::fromUtf8("名前"), QString::fromUtf8("ドリル"), QString::fromUtf8("問題"),
       QString::fromUtf8("時間"), QString::fromUtf8("1回で正解")});
  pupils_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  // Activating a row, by double-click or Enter, opens that pupil like the button does.
  connect(pupils_, &QTableWidget::cellActivated, this, [this] { openChosenPupil(); });
  openPupil_ = new QPushButton(QString::fromUtf8("この子のページを見る"));
  openPupil_->setObjectName("openPupil");
  connect(openPupil_, &QPushButton::clicked, this, [this] { openChosenPupil(); });
  auto* pupilsPart = new QWidget;
  auto* pupilsLayout = new QVBoxLayout(pupilsPart);
  pupilsLayout->addWidget(pupils_, 1);
  pupilsLayout->addWidget(openPupil_, 0, Qt::AlignLeft);

  classFacts_ = new FactMap;
  classFacts_->setObjectName("classFacts");

  pupilCaption_ = new QLabel(QString::fromUtf8("子どもたちの表で一人を選ぶと、その子のページが出ます。"));
  pupilCaption_->setObjectName("pupilCaption");
  pupilCaption_->setTextFormat(Qt::PlainText);
  pupilPractice_ = new PracticeView;
  pupilTrend_ = new TrendView;
  pupilFacts_ = new FactMap;
  auto* pupilParts = new QTabWidget;
  pupilParts->setObjectName("pupilParts");
  pupilParts->addTab(pupilPractice_, QString::fromUtf8("練習のようす"));
  pupilParts->addTab(pupilTrend_, QString::fromUtf8("のびぐあい"));
  pupilParts->addTab(pupilFacts_, QString::fromUtf8("にがてな問題"));
  pupilPage_ = new QWidget;
  auto* pupilLayout = new QVBoxLayout(pupilPage_);
  pupilLayout->addWidget(pupilCaption_);
  pupilLayout->addWidget(pupilParts, 1);

  parts_ = new QTabWidget;
  parts_->setObjectName("classParts");
  // Inserted at the Part indices, so Pupils, ClassFacts and PupilPage can be used directly as tab
  // indices.
  parts_->insertTab(Pupils, pupilsPart, QString::fromUtf8("子どもたち"));
  parts_->insertTab(ClassFacts, classFacts_, QString::fromUtf8("クラスのにがてな問題"));
  parts_->insertTab(PupilPage, pupilPage_, QString::fromUtf8("一人のページ"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(top);
  layout->addWidget(parts_, 1);
}

// Asks any read still under way to stop; its task holds its own reference to the flag.
ClassView::~ClassView() { stop_->store(true); }

void ClassView::show(const records::ProgressPeriod& period, const records::Moment& now) {
  // Only a pointer is kept, so the caller's period must outlive its use here; showPupilPage()
  // dereferences it.
  period_ = &period;
  now_ = now;
  startReading();
}

void ClassView::chooseClass(const QString& className) {
  // Choosing the class already shown does nothing; a new class drops the chosen pupil.
  if (className.toStdString() == className_) return;
  className_ = className.toStdString();
  pupil_.clear();
  startReading();
}

void ClassView::openChosenPupil() {
  const int row = pupils_->currentRow();
  // The row must index the last read's pupil list; no read or no selection does nothing.
  if (!read_.figures || row < 0 || row >= static_cast<int>(read_.figures->pupils.size())) return;
  pupil_ = read_.figures->pupils[static_cast<std::size_t>(row)].pupil;
  parts_->setCurrentIndex(PupilPage);
  startReading();
}

bool ClassView::reading() const { return reading_; }

void ClassView::printClassCards() {
  // Does nothing without a card printer set, or before a class has been read.
  if (!printCards || !read_.figures || className_.empty()) return;
  const QString said = printCards(className_, read_.figures->pupils.size());
  if (!said.isEmpty()) status_->setText(said);
}

// A newer read replaces one under way: only the last one's answer is taken.
void ClassView::startReading() {
  // Nothing is read before show() has supplied a period.
  if (!period_) return;
  status_->setText(QString::fromUtf8("学校のサーバーから読んでいます…"));
  reading_ = true;
  // QtConcurrent::run copies the arguments, including the period, so the task does not depend on
  // the view's members.
  watcher_->setFuture(QtConcurrent::run(readFromServer, open_, className_, pupil_, *period_, now_,
                                        std::shared_ptr<const std::atomic<bool>>(stop_)));
}

void ClassView::take(ClassRead read) {
  reading_ = false;
  read_ = std::move(read);
  // Takes on the class actually read, which may be the first readable class rather than the one
  // asked for.
  className_ = read_.className;
  classes_->clear();
  for (const std::string& name : read_.classes) classes_->addItem(nameText(name), text(name));
  // If the class name is not in the list, findData gives -1 and the box shows no selection.
  classes_->setCurrentIndex(classes_->findData(text(className_)));

  // Checked in order: no classes and no error means the teacher is not registered; no figures
  // shows the cause; a pupil asked for but not read names the pupil; otherwise the status shows
  // the days covered and the pupil count.
  if (read_.classes.empty() && read_.cause.empty())
    status_->setText(QString::fromUtf8("見られるクラスがありません。学校のサーバーの係の人に、先生として登録してもらってください。"));
  else if (!read_.figures)
    status_->setText(QString::fromUtf8("学校のサーバーから読めませんでした。ネットワークとサーバーの設定を確かめてください。（%1）")
                         .arg(text(read_.cause)));
  else if (!read_.pupil.empty() && !read_.pupilFigures)
    status_->setText(QString::fromUtf8("%1さんの記録を読めませんでした。（%2）")
                         .arg(nameText(read_.pupil), text(read_.cause)));
  else
    status_->setText(QString::fromUtf8("%1〜%2・%3人")
                         .arg(dayText(read_.figures->first), dayText(read_.figures->last))
                         .arg(read_.figures->pupils.size()));
  // Both parts are refreshed after every read, including a failed one, so old figures do not stay
  // on screen.
  showPupils();
  showPupilPage();
}

void ClassView::showPupils() {
  std::vector<QStringList> rows;
  if (read_.figures)
    for (const records::server::PupilPractice& p : read_.figures->pupils)
      rows.push_back({nameText(p.pupil), countText(p.drills), countText(p.problems),
                      durationText(p.seconds), percentText(p.firstTry, p.finishedProblems)});
  fillTable(pupils_, rows);
  // Both buttons respond only when the table has pupils to act on.
  openPupil_->setEnabled(!rows.empty());
  cards_->setVisible(static_cast<bool>(printCards));
  cards_->setEnabled(!rows.empty());
  // Empty figures clear the class's map.
  classFacts_->show(read_.figures ? mapFigures(*read_.figures) : records::ProgressFigures{});
}

void ClassView::showPupilPage() {
  const bool shown = read_.pupilFigures.has_value();
  parts_->setTabText(PupilPage,
                     shown ? QString::fromUtf8("%1さんのページ").arg(tabNameText(read_.pupil))
                           : QString::fromUtf8("一人のページ"));
  // Without pupil figures only the tab caption changes back.
  if (!shown) return;
  pupilCaption_->setText(QString::fromUtf8("%1さん・%2〜%3")
                             .arg(nameText(read_.pupil), dayText(read_.pupilFigures->first),
                                  dayText(read_.pupilFigures->last)));
  // period_ is set here, because take() only follows a startReading() that found it set.
  pupilPractice_->show(*read_.pupilFigures, *period_);
  pupilTrend_->show(*read_.pupilFigures, *period_);
  pupilFacts_->show(*read_.pupilFigures);
}

}  // namespace qtui
