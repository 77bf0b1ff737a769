#include "qt/ControlWidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <climits>

#include "qt/Fonts.h"
#include "qt/GraphicControls.h"
#include "qt/StartupTrace.h"
#include "qt/TextFit.h"

namespace qtui {
namespace {

// Background and text colour of a control that shows its own colours (the
// buttons keep the system's look, as they always have).
void setColours(QWidget* widget, QPalette::ColorRole background, QPalette::ColorRole text,
                const vcl::TControl& control) {
  QPalette palette = widget->palette();
  const QColor back = toQColor(control.Color()), fore = toQColor(control.Font().Color());
  if (palette.color(background) == back && palette.color(text) == fore) return;
  palette.setColor(background, back);
  palette.setColor(text, fore);
  widget->setPalette(palette);
}

template <class Control, class Widget>
class View : public ControlView {
 public:
  View(Control& control, Widget* widget, Dispatcher dispatch)
      : control_(control), widget_(widget), dispatch_(std::move(dispatch)) {
    widget_->setObjectName(QString::fromStdString(control.Name()));
  }
  QWidget* widget() const override { return widget_; }

 protected:
  // Runs a user's action on the control, then shows the outcome even when
  // the control refused the change.
  void userEvent(const std::function<void()>& event) {
    dispatch_(event);
    sync();
  }

  void syncCommon() {
    const QRect bounds(control_.Left(), control_.Top(), control_.Width(), control_.Height());
    if (widget_->geometry() != bounds) widget_->setGeometry(bounds);
    widget_->setEnabled(control_.Enabled());
    const QFont font = shownFont();
    if (widget_->font() != font) widget_->setFont(font);
    if (widget_->isVisibleTo(widget_->parentWidget()) != control_.Visible())
      widget_->setVisible(control_.Visible());
  }

  // The font the widget shows its text in: the control's own, unless the
  // text needs a narrower one to show whole.
  virtual QFont shownFont() const { return toQFont(control_.Font()); }

  Control& control_;
  Widget* widget_;
  Dispatcher dispatch_;
  // Receives the widget's signals; the connections end with the view even
  // though the widget lives on until its parent goes.
  QObject context_;
};

class ButtonView : public View<vcl::TButton, QPushButton> {
 public:
  ButtonView(vcl::TButton& button, QWidget* parent, Dispatcher dispatch)
      : View(button, new QPushButton(parent), std::move(dispatch)) {
    widget_->setAutoDefault(false);
    QObject::connect(widget_, &QPushButton::clicked, &context_,
                     [this] { userEvent([this] { control_.Click(); }); });
  }
  void sync() override {
    syncCommon();
    const QString caption = QString::fromStdString(control_.Caption());
    if (widget_->text() != caption) widget_->setText(caption);
    if (control_.DragCursor())
      widget_->setCursor(Qt::DragMoveCursor);
    else
      widget_->unsetCursor();
  }
};

// An edit box is as high as a line of its font plus its border, and grows
// when its font does (the result boxes get a larger font at the end of a
// drill); the layout's heights are this rule for their fonts.
constexpr int EditBorderHeight = 8;

// A line edit that tells how wide a text may be and still show whole: its
// contents less the margin the edit keeps on either side of the text.
class FittingLineEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  int textRoom() const {
    constexpr int TextMargin = 2;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * TextMargin;
  }

  // A box that only shows figures is no place for an input method: asked,
  // it says so, whatever the widget attribute says (a line edit answers this
  // question itself).
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
    if (query == Qt::ImEnabled && isReadOnly()) return false;
    return QLineEdit::inputMethodQuery(query);
  }
};

class EditView : public View<vcl::TEdit, FittingLineEdit> {
 public:
  EditView(vcl::TEdit& edit, QWidget* parent, Dispatcher dispatch)
      : View(edit, new FittingLineEdit(parent), std::move(dispatch)) {
    QObject::connect(widget_, &QLineEdit::textEdited, &context_, [this](const QString& text) {
      userEvent([this, text] { control_.SetText(text.toStdString()); });
    });
  }

  void sync() override {
    syncCommon();
    setColours(widget_, QPalette::Base, QPalette::Text, control_);
    if (widget_->isReadOnly() != control_.ReadOnly()) widget_->setReadOnly(control_.ReadOnly());
    const QString text = QString::fromStdString(control_.Text());
    if (widget_->text() != text) {
      widget_->setText(text);
      // Text set by the program shows from its start, as on the platform the
      // layout was made for, even where the box is too narrow for all of it.
      widget_->setCursorPosition(0);
    }
  }

 private:
  // A figure the program shows (a rate of 100%, a long count) is condensed
  // or made smaller to fit the box rather than cut off at its border.
  QFont shownFont() const override {
    return fitTextToWidth(toQFont(control_.Font()), QString::fromStdString(control_.Text()),
                          widget_->textRoom());
  }
};

class CheckBoxView : public View<vcl::TCheckBox, QCheckBox> {
 public:
  CheckBoxView(vcl::TCheckBox& box, QWidget* parent, Dispatcher dispatch)
      : View(box, new QCheckBox(parent), std::move(dispatch)) {
    widget_->setAutoFillBackground(true);
    QObject::connect(widget_, &QCheckBox::clicked, &context_,
                     [this] { userEvent([this] { control_.Toggle(); }); });
  }
  void sync() override {
    syncCommon();
    setColours(widget_, QPalette::Window, QPalette::WindowText, control_);
    const QString caption = QString::fromStdString(control_.Caption());
    if (widget_->text() != caption) widget_->setText(caption);
    const bool grayed = control_.State() == vcl::TCheckBoxState::cbGrayed;
    widget_->setTristate(grayed);
    widget_->setCheckState(grayed               ? Qt::PartiallyChecked
                           : control_.Checked() ? Qt::Checked
                                                : Qt::Unchecked);
  }
};

// A group box paints the pictures and labels placed in it, as the window does.
class GroupBoxWidget : public QGroupBox {
 public:
  GroupBoxWidget(const vcl::TWinControl& control, PictureCache& pictures, QWidget* parent)
      : QGroupBox(parent), control_(control), pictures_(pictures) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    QGroupBox::paintEvent(event);
    QPainter painter(this);
    paintGraphicChildren(painter, control_, event->region(), pictures_);
  }

 private:
  const vcl::TWinControl& control_;
  PictureCache& pictures_;
};

class GroupBoxView : public View<vcl::TGroupBox, QGroupBox> {
 public:
  GroupBoxView(vcl::TGroupBox& box, QWidget* parent, Dispatcher dispatch, PictureCache& pictures)
      : View(box, new GroupBoxWidget(box, pictures, parent), std::move(dispatch)) {
    widget_->setAutoFillBackground(true);
  }
  void sync() override {
    syncCommon();
    setColours(widget_, QPalette::Window, QPalette::WindowText, control_);
    const QString caption = QString::fromStdString(control_.Caption());
    if (widget_->title() != caption) widget_->setTitle(caption);
  }
};

class RadioGroupView : public View<vcl::TRadioGroup, QGroupBox> {
 public:
  RadioGroupView(vcl::TRadioGroup& radio, QWidget* parent, Dispatcher dispatch)
      : View(radio, new QGroupBox(parent), std::move(dispatch)), group_(new QButtonGroup(widget_)) {
    widget_->setAutoFillBackground(true);
    QObject::connect(group_, &QButtonGroup::idToggled, &context_, [this](int id, bool checked) {
      if (syncing_ || !checked) return;
      userEvent([this, id] { control_.SetItemIndex(id); });
    });
  }

  void sync() override {
    syncing_ = true;
    syncCommon();
    setColours(widget_, QPalette::Window, QPalette::WindowText, control_);
    const QString caption = QString::fromStdString(control_.Caption());
    if (widget_->title() != caption) widget_->setTitle(caption);
    syncItems();
    placeItems();
    syncChoice();
    syncing_ = false;
  }

  QList<QWidget*> tabStops() const override {
    return QList<QWidget*>(buttons_.begin(), buttons_.end());
  }

 private:
  void syncItems() {
    const auto& items = control_.Items();
    bool same = static_cast<std::size_t>(buttons_.size()) == items.size();
    for (std::size_t i = 0; same && i < items.size(); ++i)
      same = buttons_[static_cast<int>(i)]->text() == QString::fromStdString(items[i]);
    if (same) return;
    qDeleteAll(buttons_);
    buttons_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
      auto* button = new QRadioButton(QString::fromStdString(items[i]), widget_);
      switchInputMethodOff(button);
      group_->addButton(button, static_cast<int>(i));
      buttons_.append(button);
      button->show();
    }
  }

  // One column of items sharing the height below the caption evenly.
  void placeItems() {
    const int count = static_cast<int>(buttons_.size());
    if (count == 0) return;
    const int lineHeight = QFontMetrics(widget_->font()).height();
    const int free = std::max(0, control_.Height() - lineHeight - 5);
    const int itemHeight = free / count;
    const int top = lineHeight + 1 + (free % count) / 2;
    const int width = std::max(0, control_.Width() - 10);
    for (int i = 0; i < count; ++i)
      buttons_[i]->setGeometry(4, top + i * itemHeight, width, itemHeight);
  }

  void syncChoice() {
    const int index = control_.ItemIndex();
    if (index < 0 || index >= buttons_.size()) {
      group_->setExclusive(false);
      for (QRadioButton* button : buttons_) button->setChecked(false);
      group_->setExclusive(true);
    } else {
      buttons_[index]->setChecked(true);
    }
    // Only the chosen item is a tab stop; the arrow keys move between items.
    for (int i = 0; i < buttons_.size(); ++i) {
      const bool stop = i == index || (index < 0 && i == 0);
      buttons_[i]->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
  }

  QButtonGroup* group_;
  QList<QRadioButton*> buttons_;
  bool syncing_ = false;
};

class SpinEditView : public View<vcl::TSpinEdit, QSpinBox> {
 public:
  SpinEditView(vcl::TSpinEdit& spin, QWidget* parent, Dispatcher dispatch)
      : View(spin, new QSpinBox(parent), std::move(dispatch)) {
    widget_->setRange(INT_MIN, INT_MAX);  // the box sets no limits of its own
    QObject::connect(widget_, &QSpinBox::valueChanged, &context_, [this](int value) {
      if (syncing_) return;
      userEvent([this, value] { control_.SetText(std::to_string(value)); });
    });
  }
  void sync() override {
    syncing_ = true;
    syncCommon();
    setColours(widget_, QPalette::Base, QPalette::Text, control_);
    if (widget_->value() != control_.Value()) widget_->setValue(control_.Value());
    syncing_ = false;
  }

 private:
  bool syncing_ = false;
};

}  // namespace

void fitEditHeight(vcl::TEdit& edit) {
  const startup::Span span(startup::Phase::Fonts);
  const int height = QFontMetrics(toQFont(edit.Font())).height() + EditBorderHeight;
  if (height != edit.Height()) edit.SetBounds(edit.Left(), edit.Top(), edit.Width(), height);
}

void switchInputMethodOff(QWidget* widget) {
  widget->setAttribute(Qt::WA_InputMethodEnabled, false);
  for (QWidget* child : widget->findChildren<QWidget*>())
    child->setAttribute(Qt::WA_InputMethodEnabled, false);
}

std::unique_ptr<ControlView> makeControlView(vcl::TWinControl& control, QWidget* parent,
                                             Dispatcher dispatch, PictureCache& pictures) {
  std::unique_ptr<ControlView> view;
  if (auto* button = dynamic_cast<vcl::TButton*>(&control))
    view = std::make_unique<ButtonView>(*button, parent, std::move(dispatch));
  else if (auto* edit = dynamic_cast<vcl::TEdit*>(&control))
    view = std::make_unique<EditView>(*edit, parent, std::move(dispatch));
  else if (auto* box = dynamic_cast<vcl::TCheckBox*>(&control))
    view = std::make_unique<CheckBoxView>(*box, parent, std::move(dispatch));
  else if (auto* group = dynamic_cast<vcl::TGroupBox*>(&control))
    view = std::make_unique<GroupBoxView>(*group, parent, std::move(dispatch), pictures);
  else if (auto* radio = dynamic_cast<vcl::TRadioGroup*>(&control))
    view = std::make_unique<RadioGroupView>(*radio, parent, std::move(dispatch));
  else if (auto* spin = dynamic_cast<vcl::TSpinEdit*>(&control))
    view = std::make_unique<SpinEditView>(*spin, parent, std::move(dispatch));
  if (view) switchInputMethodOff(view->widget());
  return view;
}

}  // namespace qtui
