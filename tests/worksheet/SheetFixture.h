// A main window printing to a recording printer of 4800 × 6800 pixels at
// 600 pixels per inch, and a plain view of what a printed page holds.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/Form1.h"
#include "vcl/PrinterRecorder.h"

namespace worksheet_test {

struct Text {
  std::string text;
  int x, y;
  std::string font;
  bool operator==(const Text&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Text& t) {
  return os << '"' << t.text << "\" at " << t.x << ',' << t.y << " in " << t.font;
}

inline std::vector<Text> textsOf(const vcl::TPrinterRecorder::Job& job) {
  std::vector<Text> texts;
  for (const vcl::TCanvasOp& op : job.page.ops)
    if (op.kind == vcl::TCanvasOp::Kind::TextOut)
      texts.push_back({op.text, op.x1, op.y1, op.font.Name()});
  return texts;
}

inline std::vector<const vcl::TCanvasOp*> opsOfKind(const vcl::TPrinterRecorder::Job& job,
                                                    vcl::TCanvasOp::Kind kind) {
  std::vector<const vcl::TCanvasOp*> ops;
  for (const vcl::TCanvasOp& op : job.page.ops)
    if (op.kind == kind) ops.push_back(&op);
  return ops;
}

class SheetFixture : public ::testing::Test {
 protected:
  SheetFixture() { form->Printer.SetBackend(&printer); }

  // Sets the four spin edits and runs the layout.
  void layOut(int rows, int columns, int down, int across) {
    form->SpinEdit1.SetValue(rows);
    form->SpinEdit2.SetValue(columns);
    form->SpinEdit3.SetValue(down);
    form->SpinEdit4.SetValue(across);
    form->Button1Click(nullptr);
  }

  // Runs a handler as a click does: an error ends it and is reported.
  std::string click(void (app::TForm1::*handler)(vcl::TObject*)) {
    std::string reported;
    form->OnError = [&](const std::string& message) { reported = message; };
    form->Dispatch([&] { (form.get()->*handler)(nullptr); });
    return reported;
  }

  vcl::TPrinterRecorder printer;
  std::unique_ptr<app::TForm1> form = std::make_unique<app::TForm1>();
};

}  // namespace worksheet_test
