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

#include "app/Form1.h"
#include "app/SheetFit.h"
#include "files/WholeFile.h"
#include "qt/FontSubstitutes.h"
#include "qt/PrinterPdf.h"
#include "qt/PrinterPreview.h"
#include "qt/PrinterSystem.h"
#include "qt/WriteFailure.h"
#include "vcl/Exceptions.h"
#include "vcl/FontNames.h"

namespace qtui {
namespace {

using app::SheetKind;

constexpr int CustomTimes = 4;     // the radio button of a times sheet of one's own
constexpr int CustomDivision = 5;  // the radio button of a division sheet of one's own
constexpr SheetKind DivisionLists[] = {SheetKind::Even, SheetKind::Remainder, SheetKind::Hard};

QString text(const std::string& s) { return QString::fromStdString(s); }

Paper paperOf(const app::SheetOrder& order) {
  return order.paper == app::Paper::Letter ? Paper::Letter : Paper::A4;
}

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
  std::array<QRadioButton*, 6> kinds{};  // four presets, then times and division of one's own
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
  const QString kindCaptions[] = {text(form.Button9.Caption()),
                                  text(form.Button7.Caption()),
                                  text(form.Button10.Caption()),
                                  text(form.Button4.Caption()),
                                  QString::fromUtf8("かけ算九九（段をえらぶ）"),
                                  QString::fromUtf8("わり算（問題と数をえらぶ）")};
  for (std::size_t i = 0; i < c.kinds.size(); ++i) {
    c.kinds[i] =
        named(new QRadioButton(kindCaptions[i]), QString("kind%1").arg(i), kindCaptions[i]);
    kindLayout->addWidget(c.kinds[i]);
    connect(c.kinds[i], &QRadioButton::toggled, this, [this](bool on) {
      if (on) kindChosen();
    });
  }
  c.kinds[0]->setChecked(true);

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
  c.list->addItems({QString::fromUtf8("わりきれる"), QString::fromUtf8("あまりのある"),
                    QString::fromUtf8("むずかしい")});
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
  c.paper->addItems({QString::fromUtf8("A4"), QString::fromUtf8("レター")});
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
  // Room for a note of two lines, so that one never pushes the buttons.
  c.note->setMinimumHeight(2 * c.note->fontMetrics().lineSpacing());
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
  for (int i = 0; i < CustomTimes; ++i)
    if (c_->kinds[static_cast<std::size_t>(i)]->isChecked()) return static_cast<SheetKind>(i);
  if (c_->kinds[CustomTimes]->isChecked()) return SheetKind::Times;
  return DivisionLists[std::clamp(c_->list->currentIndex(), 0, 2)];
}

// A new kind of sheet starts from its preset's count and layout; a preset
// shows them and keeps them.
void SheetWindow::kindChosen() {
  if (!c_->note) return;  // still building
  const SheetKind kind = chosenKind();
  const bool custom = kind > SheetKind::Times81;
  // A division preset shows its list too.
  if (kind <= SheetKind::Hard100) {
    const QSignalBlocker quiet(c_->list);
    c_->list->setCurrentIndex(static_cast<int>(kind));
  }
  {
    const QSignalBlocker quietCount(c_->count);
    c_->count->setValue(app::defaultCount(kind));
    const worksheet::LayoutInputs in = app::defaultLayout(kind);
    const int values[4] = {in.RowsPerPage, in.ColumnsPerPage, in.CharsDown, in.CharsAcross};
    for (std::size_t i = 0; i < c_->layout.size(); ++i) {
      const QSignalBlocker quiet(c_->layout[i]);
      c_->layout[i]->setValue(values[i]);
    }
  }
  for (QCheckBox* box : c_->rows) box->setEnabled(kind == SheetKind::Times);
  c_->allRows->setEnabled(kind == SheetKind::Times);
  c_->noZero->setEnabled(kind == SheetKind::Times);
  c_->list->setEnabled(c_->kinds[CustomDivision]->isChecked());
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
  if (o.kind == SheetKind::Times) {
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
  o.paper = c_->paper->currentIndex() == 1 ? app::Paper::Letter : app::Paper::A4;
  o.seed = seed_;
  return o;
}

// Every change draws the preview again from the order the controls set now.
void SheetWindow::optionsChanged() {
  if (!c_->note) return;  // still building
  order_ = readOrder();
  setPdfPage(*previewPrinter_, paperOf(order_));
  QString refusal;
  if (order_.kind == SheetKind::Times && !rowsLeaveSomething()) {
    refusal = QString::fromUtf8("段を１つ以上えらんでください。");
  } else {
    PreviewPrinter page(*previewPrinter_);
    if (const auto why = app::sheetRefusal(order_, page)) refusal = text(*why);
  }
  c_->note->setText(refusal);
  c_->print->setEnabled(refusal.isEmpty());
  c_->savePdf->setEnabled(refusal.isEmpty());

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
  printer.setPaper(paperOf(order_));
  // The chosen printer's page may hold less than the preview's.
  std::string failure;
  try {
    failure = app::sheetRefusal(order_, printer).value_or("");
  } catch (const vcl::Exception& e) {
    failure = e.what();
  }
  if (failure.empty()) failure = printSheets(printer);
  if (!failure.empty()) showError(text(failure));
}

void SheetWindow::saveAsPdf() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString name = text(std::string(app::sheetName(order_.kind))) + ".pdf";
  const QString path = choosePdfFile(folder.isEmpty() ? name : folder + "/" + name);
  if (path.isEmpty()) return;
  PdfBook book(paperOf(order_));
  const std::string failure = printSheets(book, [&book] { book.finish(); });
  if (!failure.empty()) {
    book.drop();
    return showError(text(failure));
  }
  // The file dialog has asked before a file is replaced, read-only or not.
  const files::WriteResult written =
      files::writeWhole(path.toStdString(), book.document(), {.replaceReadOnly = true});
  if (!written)
    showError(QString::fromUtf8("「%1」に保存できませんでした。%2")
                  .arg(QFileInfo(path).fileName(), text(writeFailureText(written))),
              text(written.cause));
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

}  // namespace qtui
