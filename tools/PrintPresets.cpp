// Prints each worksheet preset, question and answer sheet, to PDF files in
// the folder given (default: the current one), so the sheets can be looked
// at without a printer: drimo_print_presets OUT-DIR, then pdftoppm -r 60 -png on each file.
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <string>

#include "app/Form1.h"
#include "qt/PrinterPdf.h"

namespace {

struct Preset {
  const char* name;
  void (app::TForm1::*handler)(vcl::TObject*);
};

constexpr Preset Presets[] = {
    {"times-tables-81", &app::TForm1::Button4Click},
    {"even-division-90", &app::TForm1::Button9Click},
    {"with-remainder-100", &app::TForm1::Button7Click},
    {"hard-100", &app::TForm1::Button10Click},
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
  if (!out.mkpath(".")) {
    std::fprintf(stderr, "cannot create %s\n", qPrintable(out.path()));
    return 1;
  }

  int failures = 0;
  for (const Preset& preset : Presets) {
    qtui::PdfPrinter pdf([&](int job) {
      const char* sheet = job == 1 ? "question" : "answer";
      return out.filePath(QString("%1-%2.pdf").arg(preset.name, sheet)).toStdString();
    });
    app::TForm1 form;
    form.Printer.SetBackend(&pdf);
    form.CheckBox13.SetChecked(true);
    form.OnError = [&](const std::string& message) {
      std::fprintf(stderr, "%s: %s\n", preset.name, message.c_str());
      ++failures;
    };
    form.Dispatch([&] { (form.*preset.handler)(nullptr); });
    for (const std::string& file : pdf.writtenFiles()) std::printf("%s\n", file.c_str());
  }
  return failures == 0 ? 0 : 1;
}
