// The teachers' worksheet window: which sheet to print (a preset, or times
// tables of chosen rows, or divisions from a chosen list, count and layout),
// the name field, the answer sheet and the paper, and a preview of exactly
// what prints. The controls only fill in a worksheet order; the preview,
// the printer and the PDF file all get their pages from that one order run
// through the hidden form's own handlers, with one shuffle until a new order
// is asked for.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/SheetOrder.h"
#include "qt/sheetwindow/NotebookOwner.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMessageBox;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace vcl {
class TPrinterBackend;
}

namespace qtui {

class SystemPrinter;

class SheetWindow : public QWidget {
 public:
  explicit SheetWindow(QWidget* parent = nullptr);
  ~SheetWindow() override;

  // The order the controls set, with the shuffle the preview shows.
  const app::SheetOrder& order() const { return order_; }
  // Prints the order on the printer given: the preview, the printer and the
  // PDF file all get their pages here. The panel's message when it fails.
  std::string printSheets(vcl::TPrinterBackend& printer, const std::function<void()>& finish = {});
  // Pages in the preview: the question sheet, and the answer sheet.
  int previewPages() const;

  // The steps behind the three buttons.
  void shuffleAgain();
  void print();
  void saveAsPdf();

  // How a printer and a file are chosen: the system's print dialog and a
  // file dialog, unless replaced (tests choose without a dialog). Each
  // returns false or an empty name when the teacher cancels.
  std::function<bool(SystemPrinter& printer)> choosePrinter;
  std::function<QString(const QString& suggestedName)> choosePdfFile;
  // Puts the mistake notebook's facts into a missed sheet's order, read
  // again when the notebook asked for changes; the cause when it cannot be
  // read. Without it the notebook is empty.
  NotebookReader readNotebook;
  // The name a sheet is kept under: a dialog unless replaced; empty when
  // the teacher cancels.
  std::function<QString()> askSheetName;

  // Shows the sheet the window showed when it last closed, and keeps the
  // one it shows when it closes now (the program's window does; tests ask).
  void rememberLastSheet();
  // Shows a kept sheet's options; false (and told) when it cannot be read.
  bool showSavedSheet(const QString& name);
  // Keeps the sheet on show under a name the teacher gives.
  void saveSheetAs();

 private:
  struct Controls;

  void buildControls();
  void kindChosen();
  void rowsChanged();
  void optionsChanged();
  app::SheetKind chosenKind() const;
  app::SheetOrder readOrder() const;
  QString whyNothingPrints() const;
  struct OwnNumbers {
    std::int32_t count;
    worksheet::LayoutInputs layout;
  };
  void showNumbers(const OwnNumbers& numbers);
  void showRowsUsed(const app::SheetKindRow& kind);
  void showOrder(const app::SheetOrder& order);
  void listSavedSheets();
  void ownNumbersChanged();
  void showCountThatPrints();
  void showPageCount();
  void paintPreview(QPrinter* printer);
  void showError(const QString& message, const QString& detail = {});

  std::unique_ptr<Controls> c_;
  std::unique_ptr<QPrinter> previewPrinter_;
  QPrintPreviewWidget* preview_ = nullptr;
  QStackedWidget* previewStack_ = nullptr;
  QPointer<QMessageBox> errorBox_;  // the message on show, until it closes
  app::SheetOrder order_;
  // The count and layout set for each sheet of one's own, and the list
  // chosen for a division sheet of one's own.
  std::map<app::SheetKind, OwnNumbers> own_;
  app::SheetKind ownList_ = app::SheetKind::Even;
  std::uint32_t seed_ = 0;
  std::string previewFailure_;
  // The rows ticked for a sheet that chooses them, kept while another is shown.
  std::array<bool, 10> chosenRows_{true, true, true, true, true, true, true, true, true, true};
  QString countNote_;   // why the count box shows fewer than typed
  QString lastFolder_;  // where the last PDF went
  // The notebook last read, and what it was read for.
  struct NotebookRead {
    NotebookOwner whose;
    bool dueOnly = false;
    std::optional<std::chrono::sys_days> since;
    std::vector<core::TProblem> facts;
    std::int32_t due = 0;
    std::optional<std::string> failure;
  };
  std::optional<NotebookRead> notebook_;
  void fillNotebook(app::SheetOrder& order);
  QString notebookProblem() const;
  bool quiet_ = false;  // while controls are set from a kept sheet
  bool keepLast_ = false;
};

}  // namespace qtui
