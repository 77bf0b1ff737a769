/*
 * Keeps the component tree and control properties. Each setter stores a new value and calls
 * Changed, which raises the revision and passes the control up the owner chain to whichever owner
 * overrides ControlChanged; an equal value does nothing. Parent links give the stacking order and
 * the client coordinates that hit testing walks.
 */
#include "vcl/Controls.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace vcl {

TComponent::TComponent(TComponent* owner, std::string name)
    : owner_(owner), name_(std::move(name)) {
  if (owner_) {
    owner_->components_.push_back(this);
    // Adding a component clears the name index, so the next FindComponent rebuilds it with the
    // newcomer included.
    owner_->byName_.clear();
  }
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  // Keys are views into each component's own name; with duplicate names, emplace keeps the one
  // added first.
  if (byName_.empty())
    for (TComponent* c : components_) byName_.emplace(c->Name(), c);
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

void TComponent::ControlChanged(TControl& control) {
  // Passes the change up the owner chain; with no owner left, the notice is dropped.
  if (owner_) owner_->ControlChanged(control);
}

void TComponent::FocusRequested(TWinControl& control) {
  if (owner_) owner_->FocusRequested(control);
}

TControl::TControl(TComponent* owner, std::string name) : TComponent(owner, std::move(name)) {
  // A change to the control's font counts as a change of the control itself.
  font_.OnChange = [this] { Changed(); };
}

void TControl::Changed() {
  ++revision_;
  if (Owner()) Owner()->ControlChanged(*this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Changed();
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Changed();
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed();
}

void TControl::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  // Leaving the old parent's list first keeps the control in at most one list; appending puts it
  // on top of its new siblings.
  if (parent_) std::erase(parent_->controls_, this);
  parent_ = parent;
  if (parent_) parent_->controls_.push_back(this);
  Changed();
}

void TControl::BringToFront() {
  if (!parent_) return;
  auto& siblings = parent_->controls_;
  std::erase(siblings, this);
  siblings.push_back(this);
  Changed();
}

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

int TControl::ClientLeft() const {
  int x = left_;
  // The root's own position is never added: a button at 10 inside a box at 40 on the form gives
  // 50.
  for (const TControl* p = parent_; p && p->parent_; p = p->parent_) x += p->left_;
  return x;
}

int TControl::ClientTop() const {
  int y = top_;
  for (const TControl* p = parent_; p && p->parent_; p = p->parent_) y += p->top_;
  return y;
}

bool TControl::ContainsClientPoint(int x, int y) const {
  // Summed in long long so the right edge cannot overflow; the right and bottom edges lie outside.
  const long long l = ClientLeft(), t = ClientTop();
  return x >= l && x < l + width_ && y >= t && y < t + height_;
}

void TWinControl::SetTabOrder(int order) {
  if (order == tabOrder_) return;
  tabOrder_ = order;
  Changed();
}

void TWinControl::SetFocus() {
  if (Owner()) Owner()->FocusRequested(*this);
}

TControl* TWinControl::ControlAtClientPoint(int x, int y) {
  // Windowed children first, top to bottom, then graphic ones.
  for (bool windowed : {true, false}) {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
      TControl* c = *it;
      // A windowed child is taken even when disabled; only graphic children are tested for
      // Enabled.
      if (c->IsWindowed() != windowed || !c->Visible() || !c->ContainsClientPoint(x, y)) continue;
      if (windowed) {
        TControl* inner = static_cast<TWinControl*>(c)->ControlAtClientPoint(x, y);
        // Falls back to the windowed child itself when none of its own children is hit.
        return inner ? inner : c;
      }
      // A disabled graphic control lets the mouse through to what lies below.
      if (c->Enabled()) return c;
    }
  }
  return nullptr;
}

void TImage::SetPicture(const TPicture& picture) {
  if (picture == picture_) return;
  picture_ = picture;
  Changed();
}

void TImage::SetStretch(bool stretch) {
  if (stretch == stretch_) return;
  stretch_ = stretch;
  Changed();
}

void TImage::Click() {
  if (OnClick) OnClick(this);
}

void TImage::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TImage::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TLabel::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Changed();
}

void TButton::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Changed();
}

void TButton::Click() {
  if (OnClick) OnClick(this);
}

void TEdit::SetReadOnly(bool readOnly) {
  if (readOnly == readOnly_) return;
  readOnly_ = readOnly;
  Changed();
}

void TEdit::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Changed();
}

void TGroupBox::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Changed();
}

void TRadioGroup::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Changed();
}

void TRadioGroup::SetItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // A selection past the end of the new list is cleared: index 3 with two items becomes −1.
  if (itemIndex_ >= static_cast<int>(items_.size())) itemIndex_ = -1;
  Changed();
}

void TRadioGroup::SetItemIndex(int index) {
  // Any out-of-range index, such as −2, or 5 with three items, clears the selection.
  if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  Changed();
}

void TCheckBox::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Changed();
}

void TCheckBox::SetState(TCheckBoxState state) {
  if (state == state_) return;
  state_ = state;
  Changed();
  if (OnClick) OnClick(this);
}

int TSpinEdit::Value() const {
  std::string_view s = text_;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // Only spaces are trimmed and one plus sign is dropped, since from_chars takes a minus but no
  // plus: " +42 " reads 42.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // An empty text, a number past the int range, or trailing text such as "12a" reads 0.
  if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) return 0;
  return value;
}

void TSpinEdit::SetValue(int value) { SetText(std::to_string(value)); }

void TSpinEdit::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Changed();
  // The handler runs after the text is stored, so Value() already gives the new number.
  if (OnChange) OnChange(this);
}

void TTimer::Timer() {
  if (Enabled && OnTimer) OnTimer(this);
}

}  // namespace vcl
