// Real Qt widgets for the windowed controls: buttons, edit boxes, check
// boxes, group boxes, the radio group and spin edits. A view shows its
// control's state when told to sync, and hands what the user does to the
// control through the dispatcher; the model stays the one source of truth.
#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

#include "vcl/Controls.h"

namespace qtui {

class PictureCache;

// Runs one user event on the form, so that an error in it is reported and
// the window is brought up to date afterwards.
using Dispatcher = std::function<void(const std::function<void()>& event)>;

class ControlView {
 public:
  virtual ~ControlView() = default;
  virtual QWidget* widget() const = 0;
  // Shows the control's current state.
  virtual void sync() = 0;
  // The widgets that take the focus when tabbing through this control.
  virtual QList<QWidget*> tabStops() const { return {widget()}; }
};

// The view of a windowed control, its widget a child of `parent`; nullptr for
// a kind of control that has no widget.
std::unique_ptr<ControlView> makeControlView(vcl::TWinControl& control, QWidget* parent,
                                             Dispatcher dispatch, PictureCache& pictures);

// Fits an edit box's height to its font: a line of text plus the border.
void fitEditHeight(vcl::TEdit& edit);

// Keeps an input method from turning typed digits into composed text: the
// window and its widgets take plain key presses only.
void switchInputMethodOff(QWidget* widget);

}  // namespace qtui
