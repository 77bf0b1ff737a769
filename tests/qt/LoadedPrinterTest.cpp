// The pupil's window's printer from the printing module: a fault raised in
// the module reaches the window as the same report a missing printer gives,
// and a module that is not there fails the print and the printer dialog
// with the cause, the window going on.
#include <gtest/gtest.h>

#include <QPrinterInfo>

#include "app/Form1.h"
#include "qt/LoadedPrinter.h"

namespace {

struct Window {
  explicit Window(const std::string& moduleFolder) : printer(moduleFolder) {
    form.Printer.SetBackend(&printer);
    form.PrinterSetupDialog1.OnExecute = [this] { return printer.runSetupDialog(); };
    form.OnError = [this](const std::string& message) { reported = message; };
  }
  ~Window() { form.Printer.SetBackend(nullptr); }
  // What clicking the button reported.
  std::string click(void (app::TForm1::*button)(vcl::TObject*)) {
    reported.clear();
    form.Dispatch([&] { (form.*button)(nullptr); });
    return reported;
  }

  qtui::LoadedPrinter printer;
  app::TForm1 form;
  std::string reported;
};

TEST(LoadedPrinterTest, NoPrinterIsReportedFromTheModule) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  Window window(DRIMO_MODULE_FOLDER);
  EXPECT_EQ(window.click(&app::TForm1::Button1Click).rfind("プリンタが見つかりません。", 0), 0u)
      << window.reported;
}

TEST(LoadedPrinterTest, MissingModuleFailsEachPrintAndTheDialog) {
  Window window("/nonexistent");
  const std::string expected =
      "印刷の部品を読み込めませんでした。ドリモを入れ直してください。（/nonexistent/"
      "drimo-printing.so: cannot open shared object file: No such file or directory）";
  for (auto button : {&app::TForm1::Button1Click, &app::TForm1::Button11Click,
                      &app::TForm1::Button3Click, &app::TForm1::Button1Click})
    EXPECT_EQ(window.click(button), expected);
  EXPECT_FALSE(window.form.Printer.Printing());
}

}  // namespace
