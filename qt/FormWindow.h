// The real window of a form. One widget shows the form: the form's canvas is
// its background, its pictures and labels are painted over that in stacking
// order, and each windowed control is a Qt widget above them. Mouse presses,
// typed keys and timer ticks become calls on the form, and every change the
// handlers make is shown after the event that made it.
//
// A windowed control gets its widget when it is first shown (or first asked
// for): most of the form's controls are hidden at start, and the window comes
// up sooner without theirs. The controls themselves are complete from the
// start; only their widgets wait.
#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "vcl/Forms.h"

class QMessageBox;
class QTimer;

namespace qtui {

class ControlView;
class FormAccessibility;
class ImageCanvas;
class KeyPreview;
class PictureCache;

class FormWindow : public QWidget {
 public:
  // The form must outlive the window.
  explicit FormWindow(vcl::TForm& form);
  ~FormWindow() override;
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;

  vcl::TForm& form() const { return form_; }

  // Shows the window in the middle of its screen.
  void showCentred();

  // The widget of a windowed control, made now if it has none yet; nullptr
  // for pictures and labels, which the window paints itself.
  QWidget* widgetOf(const vcl::TControl& control);

  // The form's timers tick from the start; tests stop them to tick by hand.
  void setTimersRunning(bool running);

  // Runs one event on the form and shows what it changed.
  void dispatch(const std::function<void()>& event);
  // Shows every change made so far. Changes made outside an event of this
  // window (by a test, say) are shown on the next turn of the event loop.
  void sync();

  // Where the form's error reports go; by default a message box that leaves
  // the program running.
  std::function<void(const QString& message)> showError;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Painted {
    QWidget* host = nullptr;
    QRect rect;
  };

  // Makes the widgets of the shown windowed children of `parent`, whose own
  // widget is `host`.
  void createShownViews(const vcl::TWinControl& parent, QWidget* host);
  // Makes the widget of one windowed control (and those of its parents when
  // they have none); every widget of a control is made here.
  ControlView* createView(vcl::TWinControl& control);
  ControlView* viewOf(const vcl::TControl& control) const;
  void createTimers();
  void buildTabChain();
  void chainTabStops(const vcl::TWinControl& parent);
  void focusFirst();
  void controlChanged(vcl::TControl& control);
  void syncGraphic(vcl::TControl& control);
  void restack();
  void releaseCapture();
  // The widget that paints the graphic children of `parent`, if it has one.
  QWidget* hostOf(const vcl::TWinControl* parent) const;
  void showErrorBox(const QString& message);

  vcl::TForm& form_;
  std::unique_ptr<PictureCache> pictures_;
  std::unique_ptr<ImageCanvas> canvas_;
  std::unordered_map<const vcl::TControl*, std::unique_ptr<ControlView>> views_;
  std::unordered_map<const vcl::TControl*, Painted> painted_;
  std::vector<const vcl::TControl*> stacking_;
  std::vector<vcl::TControl*> dirty_;
  bool syncPosted_ = false;
  std::vector<QTimer*> timers_;
  bool timersRunning_ = true;
  QList<QWidget*> tabChain_;
  std::unique_ptr<KeyPreview> keyPreview_;
  std::unique_ptr<FormAccessibility> accessibility_;
  QPointer<QMessageBox> errorBox_;
};

}  // namespace qtui
