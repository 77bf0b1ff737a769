#include "qt/FormWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "qt/ControlWidgets.h"
#include "qt/FontSubstitutes.h"
#include "qt/Fonts.h"
#include "qt/FormAccessible.h"
#include "qt/GraphicControls.h"
#include "qt/ImageCanvas.h"
#include "qt/KeyPreview.h"
#include "qt/PictureCache.h"
#include "qt/StartupTrace.h"

namespace qtui {
namespace {

// The window frame a desktop adds around the client area (border and title
// bar), for centring before the real frame is known.
constexpr int FrameWidth = 8;
constexpr int FrameHeight = 34;

// The shift state a mouse event carries, bit for bit as the handlers know it.
enum ShiftBits : vcl::TShiftState {
  ssShift = 1 << 0,
  ssAlt = 1 << 1,
  ssCtrl = 1 << 2,
  ssLeft = 1 << 3,
  ssRight = 1 << 4,
  ssMiddle = 1 << 5,
};

vcl::TShiftState shiftState(const QMouseEvent& event) {
  vcl::TShiftState state = 0;
  if (event.modifiers() & Qt::ShiftModifier) state |= ssShift;
  if (event.modifiers() & Qt::AltModifier) state |= ssAlt;
  if (event.modifiers() & Qt::ControlModifier) state |= ssCtrl;
  if (event.buttons() & Qt::LeftButton) state |= ssLeft;
  if (event.buttons() & Qt::RightButton) state |= ssRight;
  if (event.buttons() & Qt::MiddleButton) state |= ssMiddle;
  return state;
}

std::optional<vcl::TMouseButton> mouseButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return vcl::TMouseButton::mbLeft;
    case Qt::RightButton:
      return vcl::TMouseButton::mbRight;
    case Qt::MiddleButton:
      return vcl::TMouseButton::mbMiddle;
    default:
      return std::nullopt;
  }
}

}  // namespace

FormWindow::FormWindow(vcl::TForm& form)
    : form_(form), pictures_(std::make_unique<PictureCache>()) {
  const startup::Span span(startup::Phase::Controls);
  installFontSubstitutes();
  setAttribute(Qt::WA_OpaquePaintEvent);
  switchInputMethodOff(this);
  setWindowTitle(QString::fromStdString(form_.Caption()));
  resize(form_.ClientWidth(), form_.ClientHeight());
  setFont(toQFont(form_.Font()));
  pictures_->useDoubleSize(devicePixelRatioF(), form_.DoubleSizePicture);

  canvas_ = std::make_unique<ImageCanvas>(form_.ClientWidth(), form_.ClientHeight(),
                                          devicePixelRatioF(), form_.Color(), *pictures_);
  canvas_->OnPainted = [this](const QRect& rect) { update(rect); };
  form_.Canvas.SetBackend(canvas_.get());

  createShownViews(form_, this);
  createTimers();
  keyPreview_ = std::make_unique<KeyPreview>(this, [this](char key) {
    char left = key;
    dispatch([&] { left = form_.KeyPress(key); });
    return left;
  });
  QCoreApplication::instance()->installEventFilter(this);
  form_.OnControlChanged = [this](vcl::TControl& control) { controlChanged(control); };
  form_.OnError = [this](const std::string& message) {
    if (showError) showError(QString::fromStdString(message));
  };
  showError = [this](const QString& message) { showErrorBox(message); };

  // Everything is new: show it all once. A hidden picture or label waits
  // until it changes or is shown: measuring a label loads its font, which
  // the first screen may not need.
  std::vector<const vcl::TWinControl*> pending{&form_};
  while (!pending.empty()) {
    const vcl::TWinControl* parent = pending.back();
    pending.pop_back();
    for (vcl::TControl* child : parent->Controls()) {
      if (child->IsWindowed() || child->Visible()) dirty_.push_back(child);
      if (auto* container = dynamic_cast<const vcl::TWinControl*>(child))
        pending.push_back(container);
    }
  }
  sync();
  buildTabChain();
  focusFirst();
  accessibility_ = std::make_unique<FormAccessibility>(*this);
}

FormWindow::~FormWindow() {
  // The form lives on without a window: give it back its own surface and
  // stop it calling in here.
  form_.Canvas.SetBackend(&form_.CanvasRecorder());
  form_.OnControlChanged = nullptr;
  form_.OnError = nullptr;
  QCoreApplication::instance()->removeEventFilter(this);
  keyPreview_.reset();
  accessibility_.reset();
  setTimersRunning(false);
}

void FormWindow::createShownViews(const vcl::TWinControl& parent, QWidget* host) {
  for (vcl::TControl* child : parent.Controls()) {
    auto* windowed = dynamic_cast<vcl::TWinControl*>(child);
    if (!windowed || !windowed->Visible() || views_.contains(windowed)) continue;
    auto view = makeControlView(
        *windowed, host, [this](const std::function<void()>& event) { dispatch(event); },
        *pictures_);
    if (!view) continue;
    QWidget* widget = view->widget();
    views_.emplace(windowed, std::move(view));
    createShownViews(*windowed, widget);
  }
}

ControlView* FormWindow::createView(vcl::TWinControl& control) {
  if (ControlView* view = viewOf(control)) return view;
  vcl::TWinControl* parent = control.Parent();
  QWidget* host = parent == &form_ ? this : nullptr;
  if (parent && parent != &form_)
    if (ControlView* parentView = createView(*parent)) host = parentView->widget();
  if (!host) return nullptr;
  auto made = makeControlView(
      control, host, [this](const std::function<void()>& event) { dispatch(event); }, *pictures_);
  if (!made) return nullptr;
  ControlView* view = views_.emplace(&control, std::move(made)).first->second.get();
  view->sync();
  // Its shown children come with it; the rest wait for their turn.
  createShownViews(control, view->widget());
  for (const vcl::TControl* child : control.Controls())
    if (ControlView* childView = viewOf(*child)) childView->sync();
  // The new widget goes under the next sibling that has one already (its
  // children came in their order), and into the tab chain.
  if (parent) {
    const auto& siblings = parent->Controls();
    auto at = std::find(siblings.begin(), siblings.end(), &control);
    for (auto next = at == siblings.end() ? at : std::next(at); next != siblings.end(); ++next)
      if (ControlView* above = viewOf(**next)) {
        view->widget()->stackUnder(above->widget());
        break;
      }
  }
  buildTabChain();
  return view;
}

ControlView* FormWindow::viewOf(const vcl::TControl& control) const {
  auto it = views_.find(&control);
  return it == views_.end() ? nullptr : it->second.get();
}

void FormWindow::createTimers() {
  for (vcl::TComponent* component : form_.Components()) {
    auto* timer = dynamic_cast<vcl::TTimer*>(component);
    if (!timer) continue;
    auto* ticker = new QTimer(this);
    // Precise: a coarse timer may drift by tens of milliseconds a minute,
    // which the drill clock would show.
    ticker->setTimerType(Qt::PreciseTimer);
    ticker->setInterval(std::max(1, timer->Interval));
    // A spaced timer fires once and is started again when its tick is done.
    ticker->setSingleShot(timer->Spaced);
    connect(ticker, &QTimer::timeout, this, [this, timer, ticker] {
      dispatch([timer] { timer->Timer(); });
      if (timer->Interval > 0 && ticker->interval() != timer->Interval)
        ticker->setInterval(timer->Interval);
      if (timer->Spaced && timersRunning_) ticker->start();
    });
    timers_.push_back(ticker);
    ticker->start();
  }
}

void FormWindow::setTimersRunning(bool running) {
  timersRunning_ = running;
  for (QTimer* timer : timers_) {
    if (running && !timer->isActive()) timer->start();
    if (!running) timer->stop();
  }
}

void FormWindow::buildTabChain() {
  tabChain_.clear();
  chainTabStops(form_);
}

void FormWindow::chainTabStops(const vcl::TWinControl& parent) {
  std::vector<const vcl::TWinControl*> children;
  for (const vcl::TControl* child : parent.Controls())
    if (auto* windowed = dynamic_cast<const vcl::TWinControl*>(child)) children.push_back(windowed);
  std::stable_sort(children.begin(), children.end(),
                   [](auto* a, auto* b) { return a->TabOrder() < b->TabOrder(); });
  for (const vcl::TWinControl* child : children) {
    auto it = views_.find(child);
    if (it == views_.end()) continue;
    for (QWidget* stop : it->second->tabStops()) {
      if (!tabChain_.isEmpty()) setTabOrder(tabChain_.back(), stop);
      tabChain_.append(stop);
    }
    chainTabStops(*child);
  }
}

void FormWindow::focusFirst() {
  for (QWidget* widget : tabChain_) {
    if (widget->isVisibleTo(this) && widget->isEnabled() &&
        (widget->focusPolicy() & Qt::TabFocus)) {
      widget->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

void FormWindow::showCentred() {
  if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    const QSize outer = size() + QSize(FrameWidth, FrameHeight);
    move(std::max(available.left(), available.center().x() - outer.width() / 2),
         std::max(available.top(), available.center().y() - outer.height() / 2));
  }
  show();
  focusFirst();
}

QWidget* FormWindow::widgetOf(const vcl::TControl& control) {
  auto* windowed = dynamic_cast<const vcl::TWinControl*>(&control);
  if (!windowed || windowed == &form_) return nullptr;
  ControlView* view = createView(const_cast<vcl::TWinControl&>(*windowed));
  return view ? view->widget() : nullptr;
}

QWidget* FormWindow::hostOf(const vcl::TWinControl* parent) const {
  if (parent == &form_) return const_cast<FormWindow*>(this);
  const ControlView* view = parent ? viewOf(*parent) : nullptr;
  return view ? view->widget() : nullptr;
}

void FormWindow::dispatch(const std::function<void()>& event) {
  form_.Dispatch(event);
  sync();
}

void FormWindow::controlChanged(vcl::TControl& control) {
  dirty_.push_back(&control);
  if (syncPosted_) return;
  syncPosted_ = true;
  QMetaObject::invokeMethod(
      this, [this] { sync(); }, Qt::QueuedConnection);
}

void FormWindow::sync() {
  syncPosted_ = false;
  bool windowedChanged = false;
  // Fitting a label to its text changes its size, which comes back here once
  // more; a few rounds settle everything.
  for (int round = 0; round < 4 && !dirty_.empty(); ++round) {
    std::vector<vcl::TControl*> batch = std::exchange(dirty_, {});
    std::sort(batch.begin(), batch.end());
    batch.erase(std::unique(batch.begin(), batch.end()), batch.end());
    for (vcl::TControl* control : batch) {
      if (auto* edit = dynamic_cast<vcl::TEdit*>(control)) fitEditHeight(*edit);
      if (ControlView* view = viewOf(*control)) {
        view->sync();
        windowedChanged = true;
      } else if (auto* windowed = dynamic_cast<vcl::TWinControl*>(control)) {
        // Shown for the first time, where its parent is on show too.
        if (windowed->Visible() && hostOf(windowed->Parent())) createView(*windowed);
      } else {
        syncGraphic(*control);
      }
    }
  }
  if (windowedChanged) restack();
  if (accessibility_) accessibility_->update();
}

void FormWindow::syncGraphic(vcl::TControl& control) {
  if (auto* label = dynamic_cast<vcl::TLabel*>(&control); label && label->AutoSize()) {
    const QSize size = labelTextSize(*label);
    label->SetBounds(label->Left(), label->Top(), size.width(), size.height());
  }
  Painted& before = painted_[&control];
  Painted now{hostOf(control.Parent()), QRect()};
  if (control.Visible())
    now.rect = QRect(control.Left(), control.Top(), control.Width(), control.Height());
  if (before.host) before.host->update(before.rect);
  if (now.host) now.host->update(now.rect);
  before = now;
}

void FormWindow::restack() {
  // Windowed controls stack among themselves as their parents list them.
  std::vector<const vcl::TControl*> order;
  std::vector<const vcl::TWinControl*> pending{&form_};
  while (!pending.empty()) {
    const vcl::TWinControl* parent = pending.back();
    pending.pop_back();
    for (const vcl::TControl* child : parent->Controls())
      if (auto* windowed = dynamic_cast<const vcl::TWinControl*>(child)) {
        order.push_back(windowed);
        pending.push_back(windowed);
      }
  }
  if (order == stacking_) return;
  stacking_ = std::move(order);
  for (const vcl::TControl* control : stacking_)
    if (ControlView* view = viewOf(*control)) view->widget()->raise();
}

void FormWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect canvasRect(0, 0, form_.ClientWidth(), form_.ClientHeight());
  canvas_->paintOn(painter, canvasRect);
  // A window made larger than the layout shows the form's colour beyond it.
  for (const QRect& rect : event->region() - QRegion(canvasRect))
    painter.fillRect(rect, toQColor(form_.Color()));
  paintGraphicChildren(painter, form_, event->region(), *pictures_);
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
  const auto button = mouseButton(event->button());
  if (!button) return;
  // A picture still holds the mouse although no other button is down: its
  // release went elsewhere. Let it go first.
  if ((event->buttons() & ~event->button()) == Qt::NoButton) releaseCapture();
  const QPoint at = event->position().toPoint();
  const vcl::TShiftState shift = shiftState(*event);
  dispatch([&] { form_.MouseDown(*button, shift, at.x(), at.y()); });
}

void FormWindow::mouseReleaseEvent(QMouseEvent* event) {
  const auto button = mouseButton(event->button());
  if (!button) return;
  const QPoint at = event->position().toPoint();
  const vcl::TShiftState shift = shiftState(*event);
  dispatch([&] { form_.MouseUp(*button, shift, at.x(), at.y()); });
}

// A picture that holds the mouse lets go of it outside itself, which
// restores it without a click: for when its release cannot come here.
void FormWindow::releaseCapture() {
  if (form_.MouseCapture())
    dispatch([this] { form_.MouseUp(vcl::TMouseButton::mbLeft, 0, -1, -1); });
}

void FormWindow::hideEvent(QHideEvent* event) {
  // Hidden or minimised, the window gets no more mouse input.
  releaseCapture();
  QWidget::hideEvent(event);
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
  // A box of this window takes the mouse: releases no longer come here.
  if (event->type() == QEvent::WindowBlocked && watched == this) releaseCapture();
  // The last button went up, over whichever window: a picture that still
  // holds the mouse once that release is delivered never got it (another
  // window had the mouse) and must not go on looking pressed.
  if (event->type() == QEvent::MouseButtonRelease && watched->isWindowType() &&
      static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton && form_.MouseCapture())
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (QGuiApplication::mouseButtons() == Qt::NoButton) releaseCapture();
        },
        Qt::QueuedConnection);
  return QWidget::eventFilter(watched, event);
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // Closing ends the program at once, mid-drill too: nothing ticks any more.
  setTimersRunning(false);
  event->accept();
}

void FormWindow::showErrorBox(const QString& message) {
  // One box at a time; a newer message replaces the one on show.
  if (errorBox_) {
    errorBox_->setText(message);
    return;
  }
  errorBox_ = new QMessageBox(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
  errorBox_->setAttribute(Qt::WA_DeleteOnClose);
  errorBox_->setWindowModality(Qt::WindowModal);
  errorBox_->open();
}

}  // namespace qtui
