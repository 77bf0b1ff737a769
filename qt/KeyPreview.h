// The window's key preview: every typed character goes to the form first,
// then on to the widget that has the focus. Only plain single-byte characters
// are previewed; the form's handlers know nothing else.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace qtui {

// The character a key press with this text previews, if any: one ASCII
// character other than Tab, which moves the focus instead.
std::optional<char> previewCharacter(const QString& text);

class KeyPreview : public QObject {
 public:
  // `preview` gets the character and returns the one left for the focused
  // widget; 0 keeps the key from it.
  KeyPreview(QWidget* window, std::function<char(char)> preview);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  std::function<char(char)> preview_;
};

}  // namespace qtui
