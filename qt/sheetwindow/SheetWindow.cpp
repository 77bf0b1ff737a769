#include "qt/sheetwindow/SheetWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGraphicsView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTranslator>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Form1.h"
#include "app/SheetFit.h"
#include "command/SavedSheets.h"
#include "command/SheetArguments.h"
#include "files/WholeFile.h"
#include "qt/PrinterPdf.h"
#include "qt/PrinterPreview.h"
#include "qt/PrinterSystem.h"
#include "qt/TeacherDialogs.h"
#include "qt/WriteFailure.h"
#include "qt/sheetwindow/NumberBox.h"
#include "vcl/Exceptions.h"

namespace qtui {
namespace {

using app::SheetKind;
using app::SheetKindRow;

QString text(const std::string& s) { return QString::fromStdString(s); }
QString text(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A control's caption also names it for screen readers.
template <typename Widget>
Widget* named(Widget* widget, const QString& objectName, const QString& accessibleName) {
  widget->setObjectName(objectName);
  widget->setAccessibleName(accessibleName);
  return widget;
}

QSpinBox* numberBox(const QString& objectName, const QString& caption, int minimum) {
  auto* box = named(new NumberBox, objectName, caption);
  box->setRange(minimum, 999);
  // A number typed digit by digit counts when it is confirmed (Enter, Tab),
  // not at every digit.
  box->setKeyboardTracking(false);
  return box;
}

// What each layout number means, as a tooltip and for screen readers.
constexpr const char* LayoutHelp[4] = {
    "1 ページに印刷する問題の行の数（たて）です。この数の行が印刷されます。",
    "1 ページにならべる問題の列の数（よこ）です。",
    "1 つの問題が使う文字の行の数です。ふつうは 1 です。",
    "1 つの問題が使う文字のます目の数（よこ）です。式と答えが入る数にします。",
};

// Qt's own dialogs in Japanese, from the toolkit's translations; where they
// are not installed the dialogs quietly stay in English.
void loadToolkitTranslations() {
  static QTranslator* translator = nullptr;
  if (translator) return;
  translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
}

}  // namespace

struct SheetWindow::Controls {
  // One per preset, then the times sheet and the division sheet of one's
  // own; each stands for the kind beside it, the division sheet for the
  // list chosen.
  std::vector<std::pair<QRadioButton*, SheetKind>> kinds;
  QRadioButton* ownDivision = nullptr;
  std::vector<SheetKind> lists;       // the kinds of the list's items
  std::array<QCheckBox*, 10> rows{};  // index = the row's factor, 0 to 9
  QCheckBox* allRows = nullptr;
  QCheckBox* noZero = nullptr;
  QComboBox* list = nullptr;
  QSpinBox* count = nullptr;
  std::array<QSpinBox*, 4> layout{};  // rows, columns, character lines, cells per problem
  QCheckBox* nameField = nullptr;
  QCheckBox* answers = nullptr;
  QComboBox* paper = nullptr;
  QComboBox* size = nullptr;       // 標準, 大きい, とても大きい
  QSpinBox* perPage = nullptr;     // problems on a page instead of rows and columns; 0: off
  QLineEdit* title = nullptr;      // empty: the sheet's own title
  QCheckBox* dateShown = nullptr;  // a date in the header
  QLineEdit* date = nullptr;
  QCheckBox* classFields = nullptr;  // 年・組・番
  QCheckBox* score = nullptr;        // 点数 box out of the page's problems
  QSpinBox* copies = nullptr;        // a class set, each copy in its own order
  QPushButton* shuffle = nullptr;
  QPushButton* print = nullptr;
  QPushButton* savePdf = nullptr;
  QComboBox* whoseKind = nullptr;  // the computer's record, a record file, a pupil
  QLineEdit* whose = nullptr;      // the file or the pupil's name
  QPushButton* chooseRecord = nullptr;
  QCheckBox* dueOnly = nullptr;     // only the facts due today
  QCheckBox* sinceShown = nullptr;  // only those missed since a day
  QLineEdit* since = nullptr;
  QComboBox* saved = nullptr;        // the sheets kept by name
  QPushButton* saveSheet = nullptr;  // keeps the sheet on show by name
  QLabel* note = nullptr;            // why nothing can be printed
  QLabel* status = nullptr;          // pages, and where the last file went
};

SheetWindow::SheetWindow(QWidget* parent)
    : QWidget(parent),
      c_(std::make_unique<Controls>()),
      // No printer named: the preview does not need to ask the print server.
      previewPrinter_(std::make_unique<QPrinter>(QPrinterInfo(), QPrinter::HighResolution)),
      seed_(QRandomGenerator::global()->generate()) {
  loadToolkitTranslations();
  setWindowTitle(QString::fromUtf8("ドリモ プリント"));
  setFont(teacherFont());

  choosePrinter = [this](SystemPrinter& printer) {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
      showError(QString::fromUtf8(
          "プリンタが見つかりません。プリンタがつながっていて、電源が入っているかを"
          "確かめてください。ファイルにするときは「PDFに保存…」を使ってください。"));
      return false;
    }
    return printer.runSetupDialog(this);
  };
  choosePdfFile = [this](const QString& suggestedName) {
    return askPdfFile(this, QString::fromUtf8("PDFに保存"), suggestedName);
  };
  askSheetName = [this] {
    return QInputDialog::getText(
        this, QString::fromUtf8("プリントを保存"),
        QString::fromUtf8("名前（あとで「保存したプリント」からえらべます）:"));
  };

  previewPrinter_->setOutputFormat(QPrinter::PdfFormat);
  preview_ = named(new QPrintPreviewWidget(previewPrinter_.get(), this), "preview",
                   QString::fromUtf8("プレビュー"));
  preview_->setViewMode(QPrintPreviewWidget::AllPagesView);
  preview_->setZoomMode(QPrintPreviewWidget::FitInView);
  connect(preview_, &QPrintPreviewWidget::paintRequested, this,
          [this](QPrinter* printer) { paintPreview(printer); });
  // One name for a screen reader and a frame in focus on the page view
  // inside, the one the preview and the view's viewport hand their focus
  // to; it scrolls with the arrow keys.
  if (auto* pages = preview_->findChild<QGraphicsView*>()) {
    named(pages, "previewPages", QString::fromUtf8("プレビュー"));
    pages->setAccessibleDescription(QString::fromUtf8("印刷されるページの見本です。"));
    pages->setStyleSheet(
        "QGraphicsView { border: 2px solid transparent; }"
        "QGraphicsView:focus { border: 2px solid #2a6fdb; }");
  }

  buildControls();
  listSavedSheets();
  kindChosen();
  resize(1240, 680);
}

SheetWindow::~SheetWindow() {
  // A sheet that cannot be kept is no reason to keep the window open.
  if (keepLast_) command::saveSheet(command::LastSheetName, order_);
  // The preview holds the printer; it goes first.
  delete preview_;
}

void SheetWindow::rememberLastSheet() {
  keepLast_ = true;
  std::string cause;
  if (const auto args = command::loadSheet(command::LastSheetName, cause)) {
    const auto parsed = command::parseArguments(*args);
    if (const auto* request = std::get_if<command::PrintRequest>(&parsed))
      showOrder(request->order);
  }
}

bool SheetWindow::showSavedSheet(const QString& name) {
  std::string cause;
  const auto args = command::loadSheet(name.toStdString(), cause);
  if (!args) {
    showError(text(cause));
    return false;
  }
  const auto parsed = command::parseArguments(*args);
  const auto* request = std::get_if<command::PrintRequest>(&parsed);
  if (!request) {
    showError(QString::fromUtf8("保存したプリント「%1」が読めません。").arg(name));
    return false;
  }
  showOrder(request->order);
  return true;
}

void SheetWindow::saveSheetAs() {
  const QString name = askSheetName().trimmed();
  if (name.isEmpty()) return;
  if (const auto bad = command::badSheetName(name.toStdString())) return showError(text(*bad));
  if (const auto failure = command::saveSheet(name.toStdString(), order_))
    return showError(QString::fromUtf8("プリントを保存できませんでした。"), text(*failure));
  listSavedSheets();
  c_->status->setText(QString::fromUtf8("「%1」を保存しました。").arg(name));
}

void SheetWindow::listSavedSheets() {
  const QSignalBlocker quiet(c_->saved);
  c_->saved->clear();
  for (const std::string& name : command::savedSheetNames()) c_->saved->addItem(text(name));
  c_->saved->setCurrentIndex(-1);
}

// Every control as the order has it; one preview at the end.
void SheetWindow::showOrder(const app::SheetOrder& o) {
  quiet_ = true;
  const auto listed = std::find(c_->lists.begin(), c_->lists.end(), o.kind);
  if (listed != c_->lists.end()) {
    ownList_ = o.kind;
    c_->ownDivision->setChecked(true);
  } else {
    for (const auto& [button, kind] : c_->kinds)
      if (kind == o.kind) button->setChecked(true);
  }
  const SheetKindRow& kind = app::sheetKind(o.kind);
  if (kind.choosesRows) {
    c_->noZero->setChecked(o.noZero);
    chosenRows_ = o.rows;  // after the box, whose change reads the rows shown
  }
  if (!kind.preset) {
    const std::int32_t start = kind.count > 0 ? kind.count : c_->count->maximum();
    own_[o.kind] = {o.count.value_or(start), o.layout.value_or(kind.layout)};
  }
  c_->perPage->setValue(o.perPage.value_or(0));
  for (std::size_t i = 0; i < std::size(worksheet::PrintSizes); ++i)
    if (worksheet::PrintSizes[i].size == o.size) c_->size->setCurrentIndex(static_cast<int>(i));
  for (std::size_t i = 0; i < std::size(vcl::Papers); ++i)
    if (vcl::Papers[i].paper == o.paper) c_->paper->setCurrentIndex(static_cast<int>(i));
  c_->title->setText(text(o.title.value_or("")));
  c_->dateShown->setChecked(!o.date || !o.date->empty());
  c_->date->setText(text(o.date && !o.date->empty() ? *o.date : app::todayText()));
  c_->classFields->setChecked(o.classFields);
  c_->score->setChecked(o.score != 0);
  c_->nameField->setChecked(o.nameField);
  c_->answers->setChecked(o.answers);
  c_->copies->setValue(o.copies);
  quiet_ = false;
  kindChosen();
}

void SheetWindow::buildControls() {
  // The captions are the hidden panel's own.
  const app::TForm1 form;
  Controls& c = *c_;

  auto* kindBox = new QGroupBox(QString::fromUtf8("プリント"));
  auto* kindLayout = new QVBoxLayout(kindBox);
  auto addKind = [&](const QString& caption, SheetKind kind) {
    const QString name = QString("kind%1").arg(c.kinds.size());
    auto* button = named(new QRadioButton(caption), name, caption);
    kindLayout->addWidget(button);
    connect(button, &QRadioButton::toggled, this, [this](bool on) {
      if (on) kindChosen();
    });
    c.kinds.emplace_back(button, kind);
    return button;
  };
  for (const SheetKindRow& kind : app::sheetKinds())
    if (kind.preset) addKind(text(kind.caption), kind.kind);
  for (const SheetKindRow& kind : app::sheetKinds())
    if (!kind.preset && kind.choosesRows)
      addKind(text(kind.caption) + QString::fromUtf8("（段をえらぶ）"), kind.kind);
  for (const SheetKindRow& kind : app::sheetKinds())
    if (!kind.preset && !kind.choosesRows) c.lists.push_back(kind.kind);
  c.ownDivision = addKind(QString::fromUtf8("わり算（問題と数をえらぶ）"), c.lists.front());
  c.kinds.front().first->setChecked(true);

  auto* rowBox = new QGroupBox(QString::fromUtf8("九九の段"));
  auto* rowLayout = new QGridLayout(rowBox);
  const vcl::TCheckBox* rowBoxes[10] = {
      &form.CheckBox10, &form.CheckBox1, &form.CheckBox2, &form.CheckBox3, &form.CheckBox4,
      &form.CheckBox5,  &form.CheckBox6, &form.CheckBox7, &form.CheckBox8, &form.CheckBox9};
  // Created, and so reached with Tab, in the order of the panel: 1 to 9, then 0.
  for (int row : {1, 2, 3, 4, 5, 6, 7, 8, 9, 0}) {
    const QString caption = text(rowBoxes[row]->Caption());
    QCheckBox* box = named(new QCheckBox(caption), QString("row%1").arg(row), caption);
    box->setChecked(true);
    c.rows[static_cast<std::size_t>(row)] = box;
    // Rows 1 to 5 on the first line, 6 to 9 and 0 on the second.
    const int place = row == 0 ? 9 : row - 1;
    rowLayout->addWidget(box, place / 5, place % 5);
    connect(box, &QCheckBox::toggled, this, [this] { rowsChanged(); });
  }
  c.allRows = named(new QCheckBox(text(form.CheckBox11.Caption())), "allRows",
                    text(form.CheckBox11.Caption()));
  c.allRows->setChecked(true);
  c.noZero =
      named(new QCheckBox(QString::fromUtf8("0 なし")), "noZero", QString::fromUtf8("0 なし"));
  rowLayout->addWidget(c.allRows, 2, 0, 1, 2);
  rowLayout->addWidget(c.noZero, 2, 2, 1, 2);
  connect(c.allRows, &QCheckBox::clicked, this, [this](bool on) {
    for (QCheckBox* box : c_->rows) {
      const QSignalBlocker quiet(box);
      box->setChecked(on);
    }
    rowsChanged();
  });
  connect(c.noZero, &QCheckBox::toggled, this, [this] { rowsChanged(); });

  auto* problemBox = new QGroupBox(QString::fromUtf8("問題"));
  auto* problemLayout = new QFormLayout(problemBox);
  c.list = named(new QComboBox, "list", QString::fromUtf8("問題の種類"));
  for (SheetKind kind : c.lists) c.list->addItem(text(app::sheetKind(kind).caption));
  connect(c.list, &QComboBox::currentIndexChanged, this, [this](int item) {
    if (item >= 0) ownList_ = c_->lists[static_cast<std::size_t>(item)];
    kindChosen();
  });
  ownList_ = c.lists.front();
  c.count = numberBox("count", QString::fromUtf8("問題数"), 1);
  c.count->setToolTip(QString::fromUtf8("プリントにのせる問題の数です。"));
  c.count->setAccessibleDescription(c.count->toolTip());
  connect(c.count, &QSpinBox::valueChanged, this, [this] { ownNumbersChanged(); });
  problemLayout->addRow(QString::fromUtf8("問題の種類"), c.list);
  problemLayout->addRow(QString::fromUtf8("問題数"), c.count);

  auto* pageBox = new QGroupBox(QString::fromUtf8("ページ"));
  auto* pageLayout = new QFormLayout(pageBox);
  const vcl::TLabel* layoutLabels[4] = {&form.Label1, &form.Label2, &form.Label3, &form.Label4};
  const char* layoutNames[4] = {"rowsPerPage", "columnsPerPage", "charsDown", "charsAcross"};
  for (std::size_t i = 0; i < c.layout.size(); ++i) {
    const QString caption = text(layoutLabels[i]->Caption());
    c.layout[i] = numberBox(layoutNames[i], caption, 0);
    c.layout[i]->setToolTip(QString::fromUtf8(LayoutHelp[i]));
    c.layout[i]->setAccessibleDescription(c.layout[i]->toolTip());
    pageLayout->addRow(caption, c.layout[i]);
    connect(c.layout[i], &QSpinBox::valueChanged, this, [this] { ownNumbersChanged(); });
  }

  c.perPage = numberBox("perPage", QString::fromUtf8("1ページの問題数"), 0);
  c.perPage->setSpecialValueText(QString::fromUtf8("行数と列数で"));
  c.perPage->setToolTip(QString::fromUtf8(
      "1 ページにのせる問題の数です。行数と列数は、字がいちばん大きくなるように決まります。"));
  c.perPage->setAccessibleDescription(c.perPage->toolTip());
  pageLayout->addRow(QString::fromUtf8("1ページの問題数"), c.perPage);
  connect(c.perPage, &QSpinBox::valueChanged, this, [this] { optionsChanged(); });
  c.size = named(new QComboBox, "size", QString::fromUtf8("字の大きさ"));
  for (const worksheet::PrintSizeRow& size : worksheet::PrintSizes)
    c.size->addItem(text(size.caption));
  c.size->setToolTip(QString::fromUtf8(
      "大きくすると数字と答えのわくが大きくなり、1 ページの問題がへってページがふえます。"));
  pageLayout->addRow(QString::fromUtf8("字の大きさ"), c.size);
  connect(c.size, &QComboBox::currentIndexChanged, this, [this] { optionsChanged(); });

  auto* notebookBox = new QGroupBox(QString::fromUtf8("まちがいノート"));
  auto* notebookLayout = new QFormLayout(notebookBox);
  c.whoseKind = named(new QComboBox, "whoseKind", QString::fromUtf8("だれの"));
  for (const char* item : {"このコンピュータのきろく", "きろくのファイル", "児童（名前）"})
    c.whoseKind->addItem(QString::fromUtf8(item));
  c.whose = named(new QLineEdit, "whose", QString::fromUtf8("ファイルか名前"));
  c.chooseRecord = named(new QPushButton(QString::fromUtf8("えらぶ…")), "chooseRecord",
                         QString::fromUtf8("きろくのファイルをえらぶ"));
  auto* whoseRow = new QHBoxLayout;
  whoseRow->addWidget(c.whose, 1);
  whoseRow->addWidget(c.chooseRecord);
  notebookLayout->addRow(QString::fromUtf8("だれの"), c.whoseKind);
  notebookLayout->addRow(whoseRow);
  c.dueOnly = named(new QCheckBox(QString::fromUtf8("今日復習するものだけ")), "dueOnly",
                    QString::fromUtf8("今日復習するものだけ"));
  notebookLayout->addRow(c.dueOnly);
  c.sinceShown = named(new QCheckBox(QString::fromUtf8("この日から")), "sinceShown",
                       QString::fromUtf8("この日からまちがえたものだけ"));
  c.since = named(new QLineEdit, "since", QString::fromUtf8("この日から"));
  c.since->setPlaceholderText("2026-12-01");
  notebookLayout->addRow(c.sinceShown, c.since);
  connect(c.whoseKind, &QComboBox::currentIndexChanged, this, [this] { optionsChanged(); });
  for (QLineEdit* edit : {c.whose, c.since})
    connect(edit, &QLineEdit::editingFinished, this, [this] { optionsChanged(); });
  // Only one of the two, as on the command line.
  connect(c.dueOnly, &QCheckBox::toggled, this, [this](bool on) {
    if (on) c_->sinceShown->setChecked(false);
    optionsChanged();
  });
  connect(c.sinceShown, &QCheckBox::toggled, this, [this](bool on) {
    if (on) c_->dueOnly->setChecked(false);
    optionsChanged();
  });
  connect(c.chooseRecord, &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getOpenFileName(
        this, QString::fromUtf8("きろくのファイル"), saveFolder(),
        QString::fromUtf8("きろく (*.sqlite3 *.sqlite *.db);;すべて (*)"));
    if (file.isEmpty()) return;
    c_->whoseKind->setCurrentIndex(1);
    c_->whose->setText(file);
    optionsChanged();
  });

  auto* headerBox = new QGroupBox(QString::fromUtf8("見出し"));
  auto* headerLayout = new QFormLayout(headerBox);
  c.title = named(new QLineEdit, "title", QString::fromUtf8("題"));
  c.title->setToolTip(QString::fromUtf8("空のときはプリントの名前です。"));
  headerLayout->addRow(QString::fromUtf8("題"), c.title);
  c.dateShown =
      named(new QCheckBox(QString::fromUtf8("日付")), "dateShown", QString::fromUtf8("日付"));
  c.dateShown->setChecked(true);
  c.date = named(new QLineEdit(text(app::todayText())), "date", QString::fromUtf8("日付"));
  headerLayout->addRow(c.dateShown, c.date);
  c.classFields = named(new QCheckBox(QString::fromUtf8("年・組・番")), "classFields",
                        QString::fromUtf8("年・組・番"));
  c.score = named(new QCheckBox(QString::fromUtf8("点数")), "score", QString::fromUtf8("点数"));
  auto* headerTicks = new QHBoxLayout;
  headerTicks->addWidget(c.classFields);
  headerTicks->addWidget(c.score);
  headerLayout->addRow(headerTicks);
  // A text counts when it is confirmed or the box is left, not at every letter.
  for (QLineEdit* edit : {c.title, c.date})
    connect(edit, &QLineEdit::editingFinished, this, [this] { optionsChanged(); });
  for (QCheckBox* box : {c.dateShown, c.classFields, c.score})
    connect(box, &QCheckBox::toggled, this, [this] { optionsChanged(); });
  connect(c.dateShown, &QCheckBox::toggled, c.date, &QLineEdit::setEnabled);

  auto* optionBox = new QGroupBox(QString::fromUtf8("オプション"));
  auto* optionLayout = new QFormLayout(optionBox);
  c.nameField = named(new QCheckBox(text(form.CheckBox12.Caption())), "nameField",
                      text(form.CheckBox12.Caption()));
  c.nameField->setChecked(true);
  c.answers = named(new QCheckBox(text(form.CheckBox13.Caption())), "answers",
                    text(form.CheckBox13.Caption()));
  c.paper = named(new QComboBox, "paper", QString::fromUtf8("用紙"));
  for (const vcl::PaperSize& size : vcl::Papers) c.paper->addItem(text(size.caption));
  auto* ticks = new QHBoxLayout;
  ticks->addWidget(c.nameField);
  ticks->addWidget(c.answers);
  optionLayout->addRow(ticks);
  optionLayout->addRow(QString::fromUtf8("用紙"), c.paper);
  c.copies = numberBox("copies", QString::fromUtf8("部数"), 1);
  c.copies->setMaximum(100);
  c.copies->setToolTip(
      QString::fromUtf8("クラスの人数分などを刷ります。１部ずつ問題の順番がちがい、"
                        "どのページにも番号（No.1 …）と答えのページがつきます。"));
  c.copies->setAccessibleDescription(c.copies->toolTip());
  optionLayout->addRow(QString::fromUtf8("部数"), c.copies);
  connect(c.copies, &QSpinBox::valueChanged, this, [this] { optionsChanged(); });
  for (QCheckBox* box : {c.nameField, c.answers})
    connect(box, &QCheckBox::toggled, this, [this] { optionsChanged(); });
  connect(c.paper, &QComboBox::currentIndexChanged, this, [this] { optionsChanged(); });
  c.saved = named(new QComboBox, "saved", QString::fromUtf8("保存したプリント"));
  c.saved->setPlaceholderText(QString::fromUtf8("（えらぶと、そのプリントになります）"));
  c.saveSheet = named(new QPushButton(QString::fromUtf8("保存…")), "saveSheet",
                      QString::fromUtf8("このプリントを保存"));
  c.saveSheet->setToolTip(
      QString::fromUtf8("このプリントのえらび方を名前をつけて保存します。drimo-worksheet --saved "
                        "名前 でも印刷できます。"));
  auto* savedRow = new QHBoxLayout;
  savedRow->addWidget(c.saved, 1);
  savedRow->addWidget(c.saveSheet);
  optionLayout->addRow(QString::fromUtf8("保存したプリント"), savedRow);
  connect(c.saved, &QComboBox::activated, this,
          [this](int item) { showSavedSheet(c_->saved->itemText(item)); });
  connect(c.saveSheet, &QPushButton::clicked, this, [this] { saveSheetAs(); });

  c.shuffle = named(new QPushButton(QString::fromUtf8("並べかえ")), "shuffle",
                    QString::fromUtf8("並べかえ"));
  c.print = named(new QPushButton(QString::fromUtf8("印刷…")), "print", QString::fromUtf8("印刷…"));
  c.savePdf = named(new QPushButton(QString::fromUtf8("PDFに保存…")), "savePdf",
                    QString::fromUtf8("PDFに保存…"));
  c.shuffle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  c.print->setShortcut(QKeySequence::Print);
  c.savePdf->setShortcut(QKeySequence::Save);
  c.shuffle->setToolTip(QString::fromUtf8("問題の順番を新しく並べかえます（Ctrl+R）"));
  c.print->setToolTip(QString::fromUtf8("プレビューのとおりに印刷します（Ctrl+P）"));
  c.savePdf->setToolTip(QString::fromUtf8("プレビューのとおりに PDF ファイルにします（Ctrl+S）"));
  connect(c.shuffle, &QPushButton::clicked, this, [this] { shuffleAgain(); });
  connect(c.print, &QPushButton::clicked, this, [this] { print(); });
  connect(c.savePdf, &QPushButton::clicked, this, [this] { saveAsPdf(); });
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {c.shuffle, c.print, c.savePdf}) buttons->addWidget(button);

  c.note = named(new QLabel, "note", QString::fromUtf8("お知らせ"));
  c.note->setWordWrap(true);
  // Room for a note of two lines, so that one never pushes the buttons.
  c.note->setMinimumHeight(2 * c.note->fontMetrics().lineSpacing());
  c.note->setStyleSheet("color: #b00000");
  c.status = named(new QLabel, "status", QString::fromUtf8("ようす"));
  c.status->setWordWrap(true);
  c.status->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // Two columns beside the preview, so that the window fits a laptop's
  // 768 lines with a panel: what to print, then how.
  auto* what = new QVBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{kindBox, rowBox, headerBox, notebookBox})
    what->addWidget(w);
  what->addStretch();
  auto* how = new QVBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{problemBox, pageBox, optionBox})
    how->addWidget(w);
  how->addLayout(buttons);
  how->addWidget(c.note);
  how->addWidget(c.status);
  how->addStretch();
  auto* whole = new QHBoxLayout(this);
  whole->addLayout(what);
  whole->addLayout(how);
  // With nothing to print the preview gives way to a blank page.
  previewStack_ = new QStackedWidget;
  previewStack_->addWidget(preview_);
  previewStack_->addWidget(named(new QLabel, "noPreview", QString::fromUtf8("プレビューなし")));
  // A class set's pages are small side by side: the teacher zooms in.
  auto* zoom = new QHBoxLayout;
  const std::pair<const char*, const char*> zooms[] = {
      {"zoomIn", "大きく"}, {"zoomOut", "小さく"}, {"zoomFit", "全体"}};
  for (const auto& [name, caption] : zooms) {
    auto* button = named(new QPushButton(QString::fromUtf8(caption)), name,
                         QString::fromUtf8("プレビューを") + QString::fromUtf8(caption));
    zoom->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, which = std::string(name)] {
      if (which == "zoomIn") preview_->zoomIn();
      if (which == "zoomOut") preview_->zoomOut();
      if (which == "zoomFit") preview_->fitInView();
    });
  }
  zoom->addStretch();
  auto* previewSide = new QVBoxLayout;
  previewSide->addLayout(zoom);
  previewSide->addWidget(previewStack_, 1);
  whole->addLayout(previewSide, 1);
}

SheetKind SheetWindow::chosenKind() const {
  for (const auto& [button, kind] : c_->kinds)
    if (button->isChecked()) return button == c_->ownDivision ? ownList_ : kind;
  return c_->kinds.front().second;
}

// A preset shows its own list, count and layout, greyed; a sheet of one's
// own shows what the teacher set for it last, or its preset's numbers the
// first time.
void SheetWindow::kindChosen() {
  if (!c_->note || quiet_) return;  // still building, or set from a kept sheet
  const SheetKindRow& kind = app::sheetKind(chosenKind());
  const bool custom = !kind.preset;
  {
    // The list shows the kind's list; a times sheet has none of them.
    const QSignalBlocker quiet(c_->list);
    const auto listed = std::find(c_->lists.begin(), c_->lists.end(), kind.own);
    c_->list->setCurrentIndex(
        listed == c_->lists.end() ? -1 : static_cast<int>(listed - c_->lists.begin()));
  }
  const auto saved = own_.find(kind.kind);
  const OwnNumbers numbers =
      custom && saved != own_.end() ? saved->second : OwnNumbers{kind.count, kind.layout};
  showNumbers(numbers);
  for (QCheckBox* box : c_->rows) box->setEnabled(kind.choosesRows);
  c_->allRows->setEnabled(kind.choosesRows);
  c_->noZero->setEnabled(kind.choosesRows);
  c_->list->setEnabled(c_->ownDivision->isChecked());
  // A times sheet has no list to choose: the box names the sheet instead.
  c_->list->setPlaceholderText(text(kind.caption));
  c_->count->setEnabled(custom);
  c_->perPage->setEnabled(custom);
  for (QWidget* w : std::initializer_list<QWidget*>{c_->whoseKind, c_->whose, c_->chooseRecord,
                                                    c_->dueOnly, c_->sinceShown, c_->since})
    w->setEnabled(kind.notebook);
  for (QSpinBox* box : c_->layout) box->setEnabled(custom && c_->perPage->value() == 0);
  showRowsUsed(kind);
  optionsChanged();
}

// A sheet that does not choose its rows shows those it uses, greyed: the
// presets and the divisions use rows 1 to 9.
void SheetWindow::showRowsUsed(const SheetKindRow& kind) {
  if (kind.choosesRows) {
    for (std::size_t row = 0; row < c_->rows.size(); ++row) {
      const QSignalBlocker quiet(c_->rows[row]);
      c_->rows[row]->setChecked(chosenRows_[row]);
    }
  } else {
    for (std::size_t row = 0; row < c_->rows.size(); ++row) {
      const QSignalBlocker quiet(c_->rows[row]);
      c_->rows[row]->setChecked(row != 0);
    }
  }
  const QSignalBlocker quiet(c_->allRows);
  c_->allRows->setChecked(std::all_of(c_->rows.begin(), c_->rows.end(),
                                      [](QCheckBox* box) { return box->isChecked(); }));
}

void SheetWindow::showNumbers(const OwnNumbers& numbers) {
  const QSignalBlocker quietCount(c_->count);
  c_->count->setValue(numbers.count);
  const worksheet::LayoutInputs& in = numbers.layout;
  const int values[4] = {in.RowsPerPage, in.ColumnsPerPage, in.CharsDown, in.CharsAcross};
  for (std::size_t i = 0; i < c_->layout.size(); ++i) {
    const QSignalBlocker quiet(c_->layout[i]);
    c_->layout[i]->setValue(values[i]);
  }
}

// What the teacher types for a sheet of one's own is kept for it, also
// while a preset is looked at.
void SheetWindow::ownNumbersChanged() {
  const SheetKind kind = chosenKind();
  if (!app::sheetKind(kind).preset)
    own_[kind] = {c_->count->value(),
                  {c_->layout[0]->value(), c_->layout[1]->value(), c_->layout[2]->value(),
                   c_->layout[3]->value()}};
  optionsChanged();
}

void SheetWindow::rowsChanged() {
  for (std::size_t row = 0; row < c_->rows.size(); ++row)
    chosenRows_[row] = c_->rows[row]->isChecked();
  const bool all = std::all_of(c_->rows.begin(), c_->rows.end(),
                               [](QCheckBox* box) { return box->isChecked(); });
  const QSignalBlocker quiet(c_->allRows);
  c_->allRows->setChecked(all);
  optionsChanged();
}

// The notebook is read again only when what it is asked for changes: a
// pupil's is read from the school server.
void SheetWindow::fillNotebook(app::SheetOrder& o) {
  if (!app::sheetKind(o.kind).notebook || !readNotebook) return;
  NotebookOwner whose;
  const std::string typed = c_->whose->text().trimmed().toStdString();
  if (c_->whoseKind->currentIndex() == 1) whose.file = typed;
  if (c_->whoseKind->currentIndex() == 2) whose.pupil = typed;
  if (!notebook_ || notebook_->whose != whose || notebook_->dueOnly != o.dueOnly ||
      notebook_->since != o.missedSince) {
    NotebookRead read{whose, o.dueOnly, o.missedSince, {}, 0, std::nullopt};
    // A file or a name still to be typed reads nothing yet.
    if (c_->whoseKind->currentIndex() == 0 || !typed.empty()) {
      read.failure = readNotebook(o, whose);
      read.facts = o.facts;
      read.due = o.factsDue;
    }
    notebook_ = std::move(read);
  }
  o.facts = notebook_->facts;
  o.factsDue = notebook_->due;
}

// What keeps a missed sheet from its notebook, in a teacher's words.
QString SheetWindow::notebookProblem() const {
  if (!app::sheetKind(order_.kind).notebook) return {};
  if (c_->sinceShown->isChecked() && !order_.missedSince)
    return QString::fromUtf8("「この日から」の日付は 2026-12-01 のように書いてください。");
  if (c_->whoseKind->currentIndex() != 0 && c_->whose->text().trimmed().isEmpty())
    return c_->whoseKind->currentIndex() == 1
               ? QString::fromUtf8("きろくのファイルをえらんでください。")
               : QString::fromUtf8("児童の名前を書いてください。");
  if (notebook_ && notebook_->failure) return text(*notebook_->failure);
  return {};
}

// Without 0 the row of 0 is skipped, so some other row must be ticked.
QString SheetWindow::whyNothingPrints() const {
  if (!app::sheetKind(chosenKind()).choosesRows) return {};
  if (std::any_of(c_->rows.begin() + 1, c_->rows.end(),
                  [](QCheckBox* box) { return box->isChecked(); }))
    return {};
  if (c_->rows[0]->isChecked() && c_->noZero->isChecked())
    return QString::fromUtf8(
        "「0 なし」では０の段の問題がなくなります。ほかの段もえらぶか、"
        "「0 なし」のチェックをはずしてください。");
  if (c_->rows[0]->isChecked()) return {};
  return QString::fromUtf8("段を１つ以上えらんでください。");
}

app::SheetOrder SheetWindow::readOrder() const {
  app::SheetOrder o;
  o.kind = chosenKind();
  if (app::sheetKind(o.kind).choosesRows) {
    for (std::size_t row = 0; row < c_->rows.size(); ++row)
      o.rows[row] = c_->rows[row]->isChecked();
    o.noZero = c_->noZero->isChecked();
  }
  if (!o.isPreset()) {
    const auto saved = own_.find(o.kind);
    // A count not typed is the whole list, or the kind's.
    const std::int32_t start = app::sheetKind(o.kind).count;
    o.count = saved != own_.end() ? saved->second.count : start > 0 ? start : c_->count->maximum();
    if (c_->perPage->value() > 0)
      o.perPage = c_->perPage->value();
    else
      o.layout = worksheet::LayoutInputs{c_->layout[0]->value(), c_->layout[1]->value(),
                                         c_->layout[2]->value(), c_->layout[3]->value()};
  }
  o.size =
      worksheet::PrintSizes[static_cast<std::size_t>(std::max(c_->size->currentIndex(), 0))].size;
  if (!c_->title->text().trimmed().isEmpty()) o.title = c_->title->text().trimmed().toStdString();
  o.date = c_->dateShown->isChecked() ? c_->date->text().trimmed().toStdString() : std::string();
  o.classFields = c_->classFields->isChecked();
  o.score = c_->score->isChecked() ? -1 : 0;
  o.answers = c_->answers->isChecked();
  o.nameField = c_->nameField->isChecked();
  o.paper = vcl::Papers[static_cast<std::size_t>(std::max(c_->paper->currentIndex(), 0))].paper;
  o.seed = seed_;
  o.copies = c_->copies->value();
  if (app::sheetKind(o.kind).notebook) {
    o.dueOnly = c_->dueOnly->isChecked();
    if (c_->sinceShown->isChecked())
      o.missedSince = command::isoDay(c_->since->text().trimmed().toStdString());
  }
  return o;
}

// Every change draws the preview again from the order the controls set now.
void SheetWindow::optionsChanged() {
  if (!c_->note || quiet_) return;  // still building, or set from a kept sheet
  order_ = readOrder();
  fillNotebook(order_);
  setPdfPage(*previewPrinter_, order_.paper);
  for (QSpinBox* box : c_->layout) box->setEnabled(!order_.isPreset() && !order_.perPage);
  QString refusal = whyNothingPrints();
  if (refusal.isEmpty()) refusal = notebookProblem();
  countNote_.clear();
  if (refusal.isEmpty()) {
    if (!order_.isPreset()) showCountThatPrints();
    PreviewPrinter page(*previewPrinter_);
    if (const auto why = app::sheetRefusal(order_, page)) refusal = text(*why);
  }
  const bool printable = refusal.isEmpty();
  c_->note->setText(printable ? countNote_ : refusal);
  c_->print->setEnabled(printable);
  c_->savePdf->setEnabled(printable);
  previewStack_->setCurrentIndex(printable ? 0 : 1);

  previewFailure_.clear();
  preview_->updatePreview();
  showPageCount();
  if (!previewFailure_.empty()) showError(text(previewFailure_));
}

// How many pages the sheet makes, questions and answers.
void SheetWindow::showPageCount() {
  const int pages = previewPages();
  if (pages == 0) return c_->status->clear();
  c_->status->setText(order_.answers
                          ? QString::fromUtf8("問題 %1 ページ ＋ 答え %1 ページ").arg(pages / 2)
                          : QString::fromUtf8("問題 %1 ページ").arg(pages));
}

// The count box shows what prints: never more than the list holds.
void SheetWindow::showCountThatPrints() {
  const std::int32_t available = app::problemsAvailable(order_);
  // Said only of a number the teacher typed, not of the whole list.
  const auto typed = own_.find(order_.kind);
  if (typed != own_.end() && typed->second.count > available)
    countNote_ = QString::fromUtf8("「%1」の問題は %2 題なので、問題数を %2 にしました。")
                     .arg(text(app::sheetKind(order_.kind).caption))
                     .arg(available);
  order_.count = std::min(*order_.count, available);
  const QSignalBlocker quiet(c_->count);
  c_->count->setValue(*order_.count);
}

void SheetWindow::paintPreview(QPrinter* printer) {
  if (!c_->print->isEnabled()) return;  // nothing to print
  PreviewPrinter pages(*printer);
  previewFailure_ = printSheets(pages, [&pages] { pages.finish(); });
}

std::string SheetWindow::printSheets(vcl::TPrinterBackend& printer,
                                     const std::function<void()>& finish) {
  return app::printOrder(order_, printer, finish);
}

int SheetWindow::previewPages() const {
  return previewStack_->currentWidget() == preview_ ? preview_->pageCount() : 0;
}

void SheetWindow::shuffleAgain() {
  seed_ = QRandomGenerator::global()->generate();
  optionsChanged();
}

void SheetWindow::print() {
  SystemPrinter printer;
  if (!choosePrinter(printer)) return;
  // A class set is one job, its question pages first.
  printer.printAsOneJob();
  // The window's paper, whatever the dialog offered: the sheets are laid out
  // on the page they were previewed on.
  printer.setPaper(order_.paper);
  // The chosen printer's page may hold less than the preview's.
  std::string failure;
  try {
    failure = app::sheetRefusal(order_, printer).value_or("");
  } catch (const vcl::Exception& e) {
    failure = e.what();
  }
  if (failure.empty()) failure = printSheets(printer, [&printer] { printer.finish(); });
  if (failure.empty()) return;
  printer.drop();
  showError(text(failure));
}

void SheetWindow::saveAsPdf() {
  const QString name = text(app::sheetKind(order_.kind).name) + ".pdf";
  const QString folder =
      lastFolder_.isEmpty() || !QFileInfo(lastFolder_).isDir() ? saveFolder() : lastFolder_;
  const QString path = choosePdfFile(QDir(folder).filePath(name));
  if (path.isEmpty()) return;
  const QFileInfo target(path);
  lastFolder_ = target.absolutePath();
  PdfBook book(order_.paper);
  const std::string failure = printSheets(book, [&book] { book.finish(); });
  if (!failure.empty()) {
    book.drop();
    return showError(text(failure));
  }
  // The file dialog has asked before a file is replaced, read-only or not.
  const files::WriteResult written =
      files::writeWhole(path.toStdString(), book.document(), {.replaceReadOnly = true});
  if (!written)
    return showError(QString::fromUtf8("「%1」を「%2」に保存できませんでした。%3")
                         .arg(target.fileName(), QDir::toNativeSeparators(target.absolutePath()),
                              text(writeFailureText(written))),
                     text(written.cause));
  c_->status->setText(QString::fromUtf8("保存しました: %1")
                          .arg(QDir::toNativeSeparators(target.absoluteFilePath())));
}

// One message at a time, over the window; the options stay as they are.
void SheetWindow::showError(const QString& message, const QString& detail) {
  showErrorBox(errorBox_, this, windowTitle(), message, detail);
}

}  // namespace qtui
