// The window as the logic sees it: caption, colour, font, key preview, the
// drawing surface of its client area, and the way mouse presses reach the
// picture controls (the topmost one under the pointer holds the mouse from
// press to release). Every event enters through Dispatch, which turns a
// platform error into a message instead of ending the program.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "vcl/Accessibility.h"
#include "vcl/Canvas.h"
#include "vcl/CanvasRecorder.h"
#include "vcl/Controls.h"
#include "vcl/Exceptions.h"

namespace vcl {

class TForm : public TWinControl {
 public:
  explicit TForm(std::string name);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  int ClientWidth() const { return Width(); }
  int ClientHeight() const { return Height(); }

  // The window's own drawing surface. Until a platform attaches its own
  // backend it records what is drawn.
  TCanvas Canvas;
  TCanvasRecorder& CanvasRecorder() { return recorder_; }

  bool KeyPreview = false;
  TNotifyEvent OnCreate;
  TKeyPressEvent OnKeyPress;

  // A typed character. With key preview the form's handler sees it first;
  // the character it leaves (0 for none) goes on to the focused control.
  char KeyPress(char key);

  // Mouse presses on the client area, at client coordinates. Only picture
  // controls take them here; windowed controls get their own.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  TImage* MouseCapture() const { return capture_; }

  // Runs one event: a vcl::Exception ends it and is reported, nothing else.
  void Dispatch(const std::function<void()>& event);
  // Where reports go; by default they are only kept for LastError().
  std::function<void(const std::string& message)> OnError;
  const std::string& LastError() const { return lastError_; }

  // The twin of a picture drawn at twice its size, for screens of high pixel
  // density; an empty picture where there is none. Unset: no twins.
  std::function<TPicture(const TPicture&)> DoubleSizePicture;

  // What a screen reader is told of the window, one item per thing the
  // pupil meets, always in the same order. Windowed controls among them get
  // the item's name; the others are shown as items of their own. Unset: none.
  std::function<std::vector<TAccessibleItem>()> AccessibleItems;

  // Hears every property change of every control the form owns.
  std::function<void(TControl&)> OnControlChanged;
  void ControlChanged(TControl& control) override;

  // The control that last asked for the keyboard focus, once: the window
  // gives it the focus after the event that asked.
  void FocusRequested(TWinControl& control) override { focusRequest_ = &control; }
  TWinControl* TakeFocusRequest() { return std::exchange(focusRequest_, nullptr); }

  // What the window says aloud to a screen reader.
  TAnnouncer Announcer;

 private:
  std::string caption_;
  TCanvasRecorder recorder_;
  TImage* capture_ = nullptr;
  TWinControl* focusRequest_ = nullptr;
  std::string lastError_;
};

}  // namespace vcl
