#include "qt/sheetwindow/SheetWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Form1.h"
#include "command/OutputFile.h"
#include "qt/FontSubstitutes.h"
#include "qt/PrinterPdf.h"
#include "qt/PrinterPreview.h"
#include "qt/PrinterSystem.h"
#include "qt/sheetwindow/RunSheetWindow.h"
#include "vcl/FontNames.h"

namespace qtui {
namespace {

using app::SheetKind;
using app::SheetKindRow;

QString text(const std::string& s) { return QString::fromStdString(s); }
QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A control's caption also names it for screen readers.
template <typename Widget>
Widget* named(Widget* widget, const QString& objectName, const QString& accessibleName) {
  widget->setObjectName(objectName);
  widget->setAccessibleName(accessibleName);
  return widget;
}

QSpinBox* numberBox(const QString& objectName, const QString& caption, int minimum) {
  auto* box = named(new QSpinBox, objectName, caption);
  box->setRange(minimum, 999);
  // A number typed digit by digit counts when it is confirmed (Enter, Tab),
  // not at every digit.
  box->setKeyboardTracking(false);
  return box;
}

}  // namespace

struct SheetWindow::Controls {
  // One per preset, then the times sheet and the division sheet of one's
  // own; each stands for the kind beside it, the division sheet for the
  // list chosen.
  std::vector<std::pair<QRadioButton*, SheetKind>> kinds;
  QRadioButton* ownDivision = nullptr;
  std::vector<SheetKind> lists;  // the kinds of the list's items
  std::array<QCheckBox*, 10> rows{};     // index = the row's factor, 0 to 9
  QCheckBox* allRows = nullptr;
  QCheckBox* noZero = nullptr;
  QComboBox* list = nullptr;
  QSpinBox* count = nullptr;
  std::array<QSpinBox*, 4> layout{};  // rows, columns, character lines, cells per problem
  QCheckBox* nameField = nullptr;
  QCheckBox* answers = nullptr;
  QComboBox* paper = nullptr;
  QPushButton* shuffle = nullptr;
  QPushButton* print = nullptr;
  QPushButton* savePdf = nullptr;
  QLabel* note = nullptr;
};

SheetWindow::SheetWindow(QWidget* parent)
    : QWidget(parent),
      c_(std::make_unique<Controls>()),
      // No printer named: the preview does not need to ask the print server.
      previewPrinter_(std::make_unique<QPrinter>(QPrinterInfo(), QPrinter::HighResolution)),
      seed_(QRandomGenerator::global()->generate()) {
  installFontSubstitutes();
  setWindowTitle(QString::fromUtf8("ドリモ プリント"));
  QFont font(QString::fromUtf8(vcl::FontPGothic));
  font.setPointSizeF(10.5);
  setFont(font);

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
    QFileDialog dialog(this, QString::fromUtf8("PDFに保存"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QString::fromUtf8("PDF (*.pdf)"));
    dialog.setDefaultSuffix("pdf");
    dialog.selectFile(suggestedName);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().front()
               : QString();
  };

  previewPrinter_->setOutputFormat(QPrinter::PdfFormat);
  preview_ = named(new QPrintPreviewWidget(previewPrinter_.get(), this), "preview",
                   QString::fromUtf8("プレビュー"));
  preview_->setViewMode(QPrintPreviewWidget::AllPagesView);
  preview_->setZoomMode(QPrintPreviewWidget::FitInView);
  connect(preview_, &QPrintPreviewWidget::paintRequested, this,
          [this](QPrinter* printer) { paintPreview(printer); });

  buildControls();
  kindChosen();
  resize(960, 640);
}

SheetWindow::~SheetWindow() {
  // The preview holds the printer; it goes first.
  delete preview_;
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
      addKind(QString::fromUtf8("かけ算九九（段をえらぶ）"), kind.kind);
  for (const SheetKindRow& kind : app::sheetKinds())
    if (!kind.preset && !kind.choosesRows) c.lists.push_back(kind.kind);
  c.ownDivision = addKind(QString::fromUtf8("わり算（問題と数をえらぶ）"), c.lists.front());
  c.kinds.front().first->setChecked(true);

  auto* rowBox = new QGroupBox(QString::fromUtf8("九九の段"));
  auto* rowLayout = new QGridLayout(rowBox);
  const vcl::TCheckBox* rowBoxes[10] = {
      &form.CheckBox10, &form.CheckBox1, &form.CheckBox2, &form.CheckBox3, &form.CheckBox4,
      &form.CheckBox5,  &form.CheckBox6, &form.CheckBox7, &form.CheckBox8, &form.CheckBox9};
  for (int row = 0; row < 10; ++row) {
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
  connect(c.list, &QComboBox::currentIndexChanged, this, [this] { kindChosen(); });
  c.count = numberBox("count", QString::fromUtf8("問題数"), 1);
  connect(c.count, &QSpinBox::valueChanged, this, [this] { optionsChanged(); });
  problemLayout->addRow(QString::fromUtf8("問題の種類"), c.list);
  problemLayout->addRow(QString::fromUtf8("問題数"), c.count);

  auto* pageBox = new QGroupBox(QString::fromUtf8("ページ"));
  auto* pageLayout = new QFormLayout(pageBox);
  const vcl::TLabel* layoutLabels[4] = {&form.Label1, &form.Label2, &form.Label3, &form.Label4};
  const char* layoutNames[4] = {"rowsPerPage", "columnsPerPage", "charsDown", "charsAcross"};
  for (std::size_t i = 0; i < c.layout.size(); ++i) {
    const QString caption = text(layoutLabels[i]->Caption());
    c.layout[i] = numberBox(layoutNames[i], caption, 0);
    pageLayout->addRow(caption, c.layout[i]);
    connect(c.layout[i], &QSpinBox::valueChanged, this, [this] { optionsChanged(); });
  }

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
  for (QCheckBox* box : {c.nameField, c.answers})
    connect(box, &QCheckBox::toggled, this, [this] { optionsChanged(); });
  connect(c.paper, &QComboBox::currentIndexChanged, this, [this] { optionsChanged(); });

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
  c.note->setStyleSheet("color: #b00000");

  auto* side = new QVBoxLayout;
  for (QWidget* w :
       std::initializer_list<QWidget*>{kindBox, rowBox, problemBox, pageBox, optionBox})
    side->addWidget(w);
  side->addLayout(buttons);
  side->addWidget(c.note);
  side->addStretch();
  auto* whole = new QHBoxLayout(this);
  whole->addLayout(side);
  whole->addWidget(preview_, 1);
}

SheetKind SheetWindow::chosenKind() const {
  for (const auto& [button, kind] : c_->kinds) {
    if (!button->isChecked()) continue;
    if (button != c_->ownDivision) return kind;
    const int item = std::clamp(c_->list->currentIndex(), 0, static_cast<int>(c_->lists.size()) - 1);
    return c_->lists[static_cast<std::size_t>(item)];
  }
  return c_->kinds.front().second;
}

// A new kind of sheet starts from its preset's count and layout; a preset
// shows them and keeps them.
void SheetWindow::kindChosen() {
  if (!c_->note) return;  // still building
  const SheetKindRow& kind = app::sheetKind(chosenKind());
  const bool custom = !kind.preset;
  // A division preset shows its list too.
  const auto listed = std::find(c_->lists.begin(), c_->lists.end(), kind.own);
  if (kind.preset && listed != c_->lists.end()) {
    const QSignalBlocker quiet(c_->list);
    c_->list->setCurrentIndex(static_cast<int>(listed - c_->lists.begin()));
  }
  {
    const QSignalBlocker quietCount(c_->count);
    c_->count->setValue(kind.count);
    const worksheet::LayoutInputs& in = kind.layout;
    const int values[4] = {in.RowsPerPage, in.ColumnsPerPage, in.CharsDown, in.CharsAcross};
    for (std::size_t i = 0; i < c_->layout.size(); ++i) {
      const QSignalBlocker quiet(c_->layout[i]);
      c_->layout[i]->setValue(values[i]);
    }
  }
  for (QCheckBox* box : c_->rows) box->setEnabled(kind.choosesRows);
  c_->allRows->setEnabled(kind.choosesRows);
  c_->noZero->setEnabled(kind.choosesRows);
  c_->list->setEnabled(c_->ownDivision->isChecked());
  c_->count->setEnabled(custom);
  for (QSpinBox* box : c_->layout) box->setEnabled(custom);
  optionsChanged();
}

void SheetWindow::rowsChanged() {
  const bool all = std::all_of(c_->rows.begin(), c_->rows.end(),
                               [](QCheckBox* box) { return box->isChecked(); });
  const QSignalBlocker quiet(c_->allRows);
  c_->allRows->setChecked(all);
  optionsChanged();
}

// Without 0 the row of 0 is skipped, so some other row must be ticked.
bool SheetWindow::rowsLeaveSomething() const {
  const bool noZero = c_->noZero->isChecked();
  return std::any_of(c_->rows.begin() + (noZero ? 1 : 0), c_->rows.end(),
                     [](QCheckBox* box) { return box->isChecked(); });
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
    o.count = c_->count->value();
    o.layout = worksheet::LayoutInputs{c_->layout[0]->value(), c_->layout[1]->value(),
                                       c_->layout[2]->value(), c_->layout[3]->value()};
  }
  o.answers = c_->answers->isChecked();
  o.nameField = c_->nameField->isChecked();
  o.paper = vcl::Papers[static_cast<std::size_t>(std::max(c_->paper->currentIndex(), 0))].paper;
  o.seed = seed_;
  return o;
}

// Every change draws the preview again from the order the controls set now.
void SheetWindow::optionsChanged() {
  if (!c_->note) return;  // still building
  order_ = readOrder();
  const bool printable = !app::sheetKind(order_.kind).choosesRows || rowsLeaveSomething();
  c_->note->setText(printable ? QString() : QString::fromUtf8("段を１つ以上えらんでください。"));
  c_->print->setEnabled(printable);
  c_->savePdf->setEnabled(printable);

  setPdfPage(*previewPrinter_, order_.paper);
  previewFailure_.clear();
  preview_->updatePreview();
  if (!previewFailure_.empty()) showError(text(previewFailure_));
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

int SheetWindow::previewPages() const { return preview_->pageCount(); }

void SheetWindow::shuffleAgain() {
  seed_ = QRandomGenerator::global()->generate();
  optionsChanged();
}

void SheetWindow::print() {
  SystemPrinter printer;
  if (!choosePrinter(printer)) return;
  // The window's paper, whatever the dialog offered: the sheets are laid out
  // on the page they were previewed on.
  printer.setPaper(order_.paper);
  const std::string failure = printSheets(printer);
  if (!failure.empty()) showError(text(failure));
}

void SheetWindow::saveAsPdf() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString name = text(app::sheetKind(order_.kind).name) + ".pdf";
  const QString path = choosePdfFile(folder.isEmpty() ? name : folder + "/" + name);
  if (path.isEmpty()) return;
  const QString cannotSave = QString::fromUtf8(
                                 "「%1」に保存できませんでした。フォルダがあるか、"
                                 "そこに書き込めるかを確かめてください。")
                                 .arg(QFileInfo(path).fileName());
  std::string cause;
  std::optional<command::OutputFile> file = command::OutputFile::create(path.toStdString(), cause);
  if (!file) return showError(cannotSave, text(cause));
  PdfBook book(file->temporaryPath(), order_.paper);
  const std::string failure = printSheets(book, [&book] { book.finish(); });
  if (!failure.empty()) {
    book.drop();
    return showError(text(failure));
  }
  if (!file->commit(cause)) showError(cannotSave, text(cause));
}

// One message at a time, over the window; the options stay as they are.
void SheetWindow::showError(const QString& message, const QString& detail) {
  if (errorBox_) errorBox_->close();
  errorBox_ = new QMessageBox(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
  errorBox_->setObjectName("error");
  errorBox_->setAccessibleName(QString::fromUtf8("エラー"));
  if (!detail.isEmpty()) errorBox_->setDetailedText(detail);
  errorBox_->setAttribute(Qt::WA_DeleteOnClose);
  errorBox_->open();
}

int runSheetWindow() {
  SheetWindow window;
  window.show();
  return QApplication::exec();
}

}  // namespace qtui
