// A plain line edit in a window titled "ime-probe", for proving that an input
// method composes text on this X server before a test relies on it being
// kept out of the drill: prints the edit's text on every change, one line
// each, and the text being composed as "preedit: …".
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <cstdio>

namespace {

class ProbeEdit : public QLineEdit {
 protected:
  void inputMethodEvent(QInputMethodEvent* event) override {
    if (!event->preeditString().isEmpty())
      std::printf("preedit: %s\n", event->preeditString().toUtf8().constData());
    std::fflush(stdout);
    QLineEdit::inputMethodEvent(event);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ProbeEdit edit;
  edit.setWindowTitle("ime-probe");
  QObject::connect(&edit, &QLineEdit::textChanged, [](const QString& text) {
    std::printf("text: %s\n", text.toUtf8().constData());
    std::fflush(stdout);
  });
  edit.resize(300, 40);
  edit.show();
  edit.activateWindow();
  return app.exec();
}
