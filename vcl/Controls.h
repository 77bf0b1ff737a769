// Our own small control layer: components with a name and an owner, controls
// with place, size, visibility, font and colour, and the handful of control
// kinds the window uses. No window system here: a platform adapter shows the
// controls and feeds events in; tests drive them directly.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vcl/Graphics.h"

namespace vcl {

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using TShiftState = unsigned;
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;

class TControl;

// Something that owns components and hears when one of its controls changes.
class TComponent : public TObject {
 public:
  TComponent(TComponent* owner, std::string name);
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return name_; }
  TComponent* Owner() const { return owner_; }
  const std::vector<TComponent*>& Components() const { return components_; }
  TComponent* FindComponent(const std::string& name) const;

  // Called by an owned control after any property change.
  virtual void ControlChanged(TControl& control);

 private:
  TComponent* owner_;
  std::string name_;
  std::vector<TComponent*> components_;
  // Components by name, made at the first lookup after a component was added.
  mutable std::unordered_map<std::string_view, TComponent*> byName_;
};

class TWinControl;

class TControl : public TComponent {
 public:
  TControl(TComponent* owner, std::string name);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Visible() const { return visible_; }
  bool Enabled() const { return enabled_; }
  TColor Color() const { return color_; }
  TWinControl* Parent() const { return parent_; }
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }

  void SetBounds(int left, int top, int width, int height);
  void SetVisible(bool visible);
  void SetEnabled(bool enabled);
  void SetColor(TColor color);
  void SetParent(TWinControl* parent);
  // Raises the control above its siblings.
  void BringToFront();

  // Visible itself and inside a visible parent.
  bool Showing() const;
  // Position in the window's client area.
  int ClientLeft() const;
  int ClientTop() const;
  bool ContainsClientPoint(int x, int y) const;

  // Windowed controls (buttons, edits, …) lie above all graphic ones
  // (pictures, labels) of the same parent, whatever their order.
  virtual bool IsWindowed() const { return false; }

  // Counts every change; a platform adapter compares it to see what to redraw.
  unsigned Revision() const { return revision_; }

 protected:
  void Changed();

 private:
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  TColor color_ = clGreen;
  TFont font_;
  TWinControl* parent_ = nullptr;
  unsigned revision_ = 0;
};

class TWinControl : public TControl {
 public:
  using TControl::TControl;
  bool IsWindowed() const override { return true; }

  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int order);

  // Children, bottom first.
  const std::vector<TControl*>& Controls() const { return controls_; }
  // The topmost showing, enabled graphic or windowed child at a point of the
  // client area (recursing into windowed children), or nullptr.
  TControl* ControlAtClientPoint(int x, int y);

 private:
  friend class TControl;
  int tabOrder_ = -1;
  std::vector<TControl*> controls_;
};

class TImage : public TControl {
 public:
  using TControl::TControl;

  const TPicture& Picture() const { return picture_; }
  void SetPicture(const TPicture& picture);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool stretch);

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;

  void Click();
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y);

 private:
  TPicture picture_;
  bool stretch_ = false;
};

class TLabel : public TControl {
 public:
  using TControl::TControl;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // An auto-sized label takes the size of its text; the platform measures it.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize) { autoSize_ = autoSize; }

 private:
  std::string caption_;
  bool autoSize_ = true;
};

class TButton : public TWinControl {
 public:
  using TWinControl::TWinControl;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // Shows a drag cursor while the mouse is over the button.
  bool DragCursor() const { return dragCursor_; }
  void SetDragCursor(bool drag) { dragCursor_ = drag; }

  TNotifyEvent OnClick;
  // Runs the click handler. A call from code runs it even while disabled.
  void Click();

 private:
  std::string caption_;
  bool dragCursor_ = false;
};

class TEdit : public TWinControl {
 public:
  using TWinControl::TWinControl;

  const std::string& Text() const { return text_; }
  void SetText(const std::string& text);

 private:
  std::string text_;
};

class TGroupBox : public TWinControl {
 public:
  using TWinControl::TWinControl;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

 private:
  std::string caption_;
};

class TRadioGroup : public TWinControl {
 public:
  using TWinControl::TWinControl;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  const std::vector<std::string>& Items() const { return items_; }
  void SetItems(std::vector<std::string> items);
  // −1 when nothing is selected.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);

 private:
  std::string caption_;
  std::vector<std::string> items_;
  int itemIndex_ = -1;
};

enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TWinControl {
 public:
  using TWinControl::TWinControl;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  TCheckBoxState State() const { return state_; }
  bool Checked() const { return state_ == TCheckBoxState::cbChecked; }

  // A new state is stored and the click handler runs at once, inside this
  // call; setting the state the box already has runs nothing.
  void SetState(TCheckBoxState state);
  void SetChecked(bool checked) {
    SetState(checked ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked);
  }
  // What a user's click does: toggle between ticked and not ticked.
  void Toggle() { SetChecked(!Checked()); }

  TNotifyEvent OnClick;

 private:
  std::string caption_;
  TCheckBoxState state_ = TCheckBoxState::cbUnchecked;
};

class TSpinEdit : public TWinControl {
 public:
  using TWinControl::TWinControl;

  const std::string& Text() const { return text_; }
  // The text read as a signed 32-bit whole number; anything else reads 0.
  int Value() const;
  void SetValue(int value);
  // A changed text runs the change handler; the same text runs nothing.
  void SetText(const std::string& text);

  TNotifyEvent OnChange;

 private:
  std::string text_ = "0";
};

class TTimer : public TComponent {
 public:
  using TComponent::TComponent;

  int Interval = 1000;
  bool Enabled = true;
  // On schedule, a tick that comes late is followed by early ones, so that
  // ticks keep the pace of the clock (right for a clock). Spaced, every
  // interval is counted from the end of the tick before, so two ticks are
  // never closer than Interval (right for a delay counted in ticks).
  bool Spaced = false;
  TNotifyEvent OnTimer;

  // One tick.
  void Timer();
};

class TPrinterSetupDialog : public TComponent {
 public:
  using TComponent::TComponent;

  // Shows the platform's printer dialog; true when the user confirmed it.
  bool Execute() { return OnExecute ? OnExecute() : false; }
  std::function<bool()> OnExecute;
};

}  // namespace vcl
