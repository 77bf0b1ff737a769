// A number box that also takes the full-width digits ０ to ９ an input
// method types with Japanese input on, as the ASCII digits they stand for.
#pragma once

#include <QSpinBox>

namespace qtui {

class NumberBox : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
  int valueFromText(const QString& text) const override;
};

// The text with ０ to ９ (and the full-width minus) turned into ASCII.
QString narrowDigits(QString text);

}  // namespace qtui
