#include "qt/sheetwindow/NumberBox.h"

namespace qtui {

QString narrowDigits(QString text) {
  for (QChar& ch : text) {
    if (ch >= QChar(0xFF10) && ch <= QChar(0xFF19))
      ch = QChar(u'0' + (ch.unicode() - 0xFF10));
    else if (ch == QChar(0xFF0D))
      ch = QChar(u'-');
  }
  return text;
}

// The box's own text becomes the narrow digits, so what is shown is what
// counts.
QValidator::State NumberBox::validate(QString& input, int& pos) const {
  input = narrowDigits(input);
  return QSpinBox::validate(input, pos);
}

int NumberBox::valueFromText(const QString& text) const {
  return QSpinBox::valueFromText(narrowDigits(text));
}

}  // namespace qtui
