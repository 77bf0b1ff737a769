/*
 * Shows a vcl form as elements of the page and feeds the page's events back into it. The
 * constructor numbers each of the form's components by its index in Components(), sends the form's
 * canvas drawing to a PageCanvas and its change notices into a dirty list, then shows everything
 * once, puts the first focus and starts the timers. The extern "C" entry points find the current
 * window and call keyPress, mouse, click, choose, tick or press. Each of these runs the handler
 * through dispatch, which then calls sync. sync shows the queued controls, creating elements for
 * newly shown ones, then passes on a focus request, the changed accessible items and the
 * announcer's words.
 */
#include "web/WebWindow.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "vcl/FontNames.h"
#include "web/Page.h"
#include "web/PageCanvas.h"

namespace webui {
namespace {

// The one window the page's calls reach: set by the constructor and cleared by the destructor, so
// a newer window takes the place of an older one.
WebWindow* theWindow = nullptr;

// An edit box is as high as a line of its font plus its border (the
// desktop's rule: the result boxes grow when their font does).
constexpr int EditBorderHeight = 8;
// Windowed controls lie above the graphic ones of the same parent.
constexpr int WindowedLayer = 1000;

// The first matching class wins; any control not of a listed class, a TGroupBox included, is made
// as a group box.
page::Kind kindOf(const vcl::TControl& control) {
  if (dynamic_cast<const vcl::TImage*>(&control)) return page::Kind::Picture;
  if (dynamic_cast<const vcl::TLabel*>(&control)) return page::Kind::Label;
  if (dynamic_cast<const vcl::TButton*>(&control)) return page::Kind::Button;
  if (dynamic_cast<const vcl::TEdit*>(&control)) return page::Kind::Edit;
  if (dynamic_cast<const vcl::TRadioGroup*>(&control)) return page::Kind::RadioGroup;
  if (dynamic_cast<const vcl::TCheckBox*>(&control)) return page::Kind::CheckBox;
  if (dynamic_cast<const vcl::TSpinEdit*>(&control)) return page::Kind::SpinEdit;
  return page::Kind::GroupBox;
}

// Stacking order: the control's index among its parent's Controls(), plus 1000 when windowed. For
// example, a windowed control at index 2 gets 1002 and lies above a graphic one at index 5, which
// gets 5.
int layer(const vcl::TControl& control) {
  const vcl::TWinControl* parent = control.Parent();
  int index = 0;
  if (parent) {
    const auto& siblings = parent->Controls();
    index =
        static_cast<int>(std::find(siblings.begin(), siblings.end(), &control) - siblings.begin());
  }
  return index + (control.IsWindowed() ? WindowedLayer : 0);
}

// Edits and spin edits give their Text rather than a caption; every other unlisted kind gives an
// empty string.
std::string captionOf(const vcl::TControl& control) {
  if (auto* label = dynamic_cast<const vcl::TLabel*>(&control)) return label->Caption();
  if (auto* button = dynamic_cast<const vcl::TButton*>(&control)) return button->Caption();
  if (auto* edit = dynamic_cast<const vcl::TEdit*>(&control)) return edit->Text();
  if (auto* radio = dynamic_cast<const vcl::TRadioGroup*>(&control)) return radio->Caption();
  if (auto* box = dynamic_cast<const vcl::TCheckBox*>(&control)) return box->Caption();
  if (auto* group = dynamic_cast<const vcl::TGroupBox*>(&control)) return group->Caption();
  if (auto* spin = dynamic_cast<const vcl::TSpinEdit*>(&control)) return spin->Text();
  return {};
}

// Press is not compared, but press() still runs the newest handler because updateAccessibility
// replaces items_ with the whole new list.
bool sameItem(const vcl::TAccessibleItem& a, const vcl::TAccessibleItem& b) {
  return a.Control == b.Control && a.Role == b.Role && a.Name == b.Name && a.Showing == b.Showing &&
         a.Enabled == b.Enabled && a.Left == b.Left && a.Top == b.Top && a.Width == b.Width &&
         a.Height == b.Height;
}

}  // namespace

// Quoted faces joined by ", ": those FontFallbacks lists for the name, in order, then the four
// fixed faces, and empty faces are skipped. A name without fallbacks gives "Hiragino Kaku Gothic
// ProN", "Hiragino Sans", "Meiryo", "Yu Gothic", sans-serif.
std::string fontStack(const std::string& name) {
  std::string stack;
  auto add = [&](std::string_view face) {
    if (!face.empty()) stack += (stack.empty() ? "\"" : ", \"") + std::string(face) + "\"";
  };
  for (const vcl::FontFallback& fallback : vcl::FontFallbacks)
    if (fallback.name == name)
      for (std::string_view face : fallback.faces) add(face);
  // Faces the pupils' own devices have: ChromeOS, iPadOS, Windows.
  for (std::string_view face :
       {"Hiragino Kaku Gothic ProN", "Hiragino Sans", "Meiryo", "Yu Gothic"})
    add(face);
  return stack + ", sans-serif";
}

// Height 0 gives 12. Otherwise the absolute height is clamped to 1..4096, so -16 gives 16 and
// 100000 gives 4096. It is widened to long long so the absolute value of the most negative int
// cannot overflow.
int fontPixels(const vcl::TFont& font) {
  constexpr int DefaultPixels = 12, MaxPixels = 4096;
  const long long height = font.Height();
  if (height == 0) return DefaultPixels;
  return static_cast<int>(std::clamp<long long>(std::llabs(height), 1, MaxPixels));
}

// False without a DoubleSizePicture callback or for an empty picture. A 40×30 picture counts only
// with a twin of exactly 80×60; an 80×61 twin gives false.
bool hasTwin(vcl::TForm& form, const vcl::TPicture& picture) {
  if (!form.DoubleSizePicture || picture.Empty()) return false;
  const vcl::TPicture twin = form.DoubleSizePicture(picture);
  return twin.Width() == 2 * picture.Width() && twin.Height() == 2 * picture.Height();
}

WebWindow* WebWindow::current() { return theWindow; }

WebWindow::WebWindow(vcl::TForm& form, PictureNames names) : form_(form), names_(std::move(names)) {
  theWindow = this;
  // Ids are component indices, so non-controls leave gaps. made_ covers every index, which lets an
  // id index it directly.
  components_ = form_.Components();
  made_.assign(components_.size(), false);
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (auto* control = dynamic_cast<vcl::TControl*>(components_[i]))
      ids_.emplace(control, static_cast<int>(i));

  // The canvas reaches the window's picture names and hasTwin through `this`, so it must not
  // outlive the window.
  canvas_ =
      std::make_unique<PageCanvas>([this](const vcl::TPicture& p) { return names_(p); },
                                   [this](const vcl::TPicture& p) { return hasTwin(form_, p); });
  form_.Canvas.SetBackend(canvas_.get());
  // Changes only queue the control here; sync shows them after the event.
  form_.OnControlChanged = [this](vcl::TControl& control) { changed(control); };
  page::title(form_.Caption());

  // Everything shown is new: show it all once. A hidden control waits until
  // it changes or is shown.
  for (vcl::TComponent* component : components_)
    if (auto* control = dynamic_cast<vcl::TControl*>(component)) dirty_.push_back(control);
  // sync runs first so that the visible controls' elements exist when focusFirst names one.
  sync();
  focusFirst();
  startTimers();
}

// The window opens with the focus on the first control of the tab order
// that takes it.
void WebWindow::focusFirst() {
  // Only the form's own Controls() are searched. Negative tab orders and hidden or disabled
  // controls are skipped, and on equal TabOrder the earlier control stays because the test is
  // strict.
  const vcl::TWinControl* first = nullptr;
  for (vcl::TControl* control : form_.Controls()) {
    auto* windowed = dynamic_cast<vcl::TWinControl*>(control);
    if (!windowed || windowed->TabOrder() < 0 || !windowed->Showing() || !windowed->Enabled())
      continue;
    if (!first || windowed->TabOrder() < first->TabOrder()) first = windowed;
  }
  if (first) page::focus(idOf(*first));
}

// Gives the form back its recorder and drops the change handler, so the form no longer calls into
// this window after it is gone.
WebWindow::~WebWindow() {
  form_.Canvas.SetBackend(&form_.CanvasRecorder());
  form_.OnControlChanged = nullptr;
  theWindow = nullptr;
}

// -1 for a control that is not among the form's components; callers test for it before indexing
// made_.
int WebWindow::idOf(const vcl::TControl& control) const {
  auto it = ids_.find(&control);
  return it == ids_.end() ? -1 : it->second;
}

// The form's own changes only retitle the page. A control may be queued many times; sync removes
// duplicates.
void WebWindow::changed(vcl::TControl& control) {
  if (&control == &form_) {
    page::title(form_.Caption());
    return;
  }
  dirty_.push_back(&control);
}

void WebWindow::dispatch(const std::function<void()>& event) {
  form_.Dispatch(event);
  sync();
}

void WebWindow::sync() {
  // Fitting a label or a box to its text changes its size, which comes back
  // here once more; a few rounds settle everything.
  for (int round = 0; round < 4 && !dirty_.empty(); ++round) {
    // Taken out first, so that controls changed by show in this round wait for the next. Whatever
    // is still dirty after four rounds stays for the next sync.
    std::vector<vcl::TControl*> batch = std::exchange(dirty_, {});
    // Sorting by address only serves unique; controls are shown in address order, not form order.
    std::sort(batch.begin(), batch.end());
    batch.erase(std::unique(batch.begin(), batch.end()), batch.end());
    for (vcl::TControl* control : batch) show(*control);
  }
  // A focus request is passed on only when the control's element can be made.
  if (vcl::TWinControl* focus = form_.TakeFocusRequest(); focus && make(*focus))
    page::focus(idOf(*focus));
  updateAccessibility();
  const std::string words = form_.Announcer.Take();
  if (!words.empty()) page::say(words);
}

// The element of a control, made with those of its parents; false for a
// control that is not the form's.
bool WebWindow::make(vcl::TControl& control) {
  // Not one of the form's components: nothing can be made.
  const int id = idOf(control);
  if (id < 0) return false;
  if (made_[static_cast<std::size_t>(id)]) return true;
  vcl::TWinControl* parent = control.Parent();
  int parentId = -1;
  // Parents are made first, recursively; a control on the form itself gets parent -1.
  if (parent && parent != &form_) {
    if (!make(*parent)) return false;
    parentId = idOf(*parent);
  }
  page::make(id, kindOf(control), parentId, control.Name());
  // Marked before show, because show on an unmade control would call make again and recurse
  // without end.
  made_[static_cast<std::size_t>(id)] = true;
  show(control);
  return true;
}

void WebWindow::show(vcl::TControl& control) {
  const int id = idOf(control);
  if (id < 0) return;
  if (!made_[static_cast<std::size_t>(id)]) {
    // Shown for the first time, where its parent is on show too.
    const vcl::TWinControl* parent = control.Parent();
    const int parentId = parent && parent != &form_ ? idOf(*parent) : -1;
    const bool parentShown =
        !parent || parent == &form_ || (parentId >= 0 && made_[static_cast<std::size_t>(parentId)]);
    // A hidden control, or one whose parent has no element yet, waits for a later change.
    if (control.Visible() && parentShown) make(control);
    return;
  }
  const std::string stack = fontStack(control.Font().Name());
  const int pixels = fontPixels(control.Font());
  const std::string caption = captionOf(control);
  if (auto* label = dynamic_cast<vcl::TLabel*>(&control); label && label->AutoSize()) {
    // An empty caption is measured as " " so that the label keeps the height of a line.
    const page::TextSize size = page::measure(caption.empty() ? " " : caption, stack, pixels);
    // A text wider than the room to the window's edge is condensed to fit.
    const int room = label->Parent() ? label->Parent()->Width() - label->Left() : size.width;
    // Example: parent width 300, Left 200 and text width 150 give room 100, width 100 and fitWidth
    // 100/150 ≈ 0.67. Room of 0 or less still gives width 1.
    const int width = std::min(size.width, std::max(room, 1));
    page::fitWidth(id, size.width > 0 ? static_cast<double>(width) / size.width : 1.0);
    // SetBounds reports a change that comes back through changed, which is why sync runs several
    // rounds.
    label->SetBounds(label->Left(), label->Top(), width, size.height);
  }
  if (auto* edit = dynamic_cast<vcl::TEdit*>(&control)) {
    // The height of a "0" in the edit's font plus 8, whatever height the edit had.
    const int height = page::measure("0", stack, pixels).height + EditBorderHeight;
    edit->SetBounds(edit->Left(), edit->Top(), edit->Width(), height);
  }
  int tabIndex = -1;
  if (auto* windowed = dynamic_cast<const vcl::TWinControl*>(&control))
    tabIndex = windowed->TabOrder() < 0 ? -1 : windowed->TabOrder() + 1;
  page::place(id, control.Left(), control.Top(), control.Width(), control.Height(),
              control.Visible(), control.Enabled(), layer(control), tabIndex);
  page::font(id, stack, pixels, control.Font().Color(), control.Color());
  if (auto* image = dynamic_cast<const vcl::TImage*>(&control)) {
    showPicture(id, *image);
  } else if (auto* radio = dynamic_cast<const vcl::TRadioGroup*>(&control)) {
    std::string lines;
    // Items are joined by newlines; ItemIndex goes with them unchanged.
    for (const std::string& item : radio->Items()) lines += (lines.empty() ? "" : "\n") + item;
    page::text(id, caption);
    page::items(id, lines, radio->ItemIndex());
  } else {
    page::text(id, caption);
  }
}

void WebWindow::showPicture(int id, const vcl::TImage& image) {
  const vcl::TPicture& picture = image.Picture();
  // names_ is not asked about an empty picture, which gets an empty name.
  const std::string name = picture.Empty() ? std::string() : names_(picture);
  page::picture(id, name, hasTwin(form_, picture), image.Stretch(), picture.Width(),
                picture.Height());
}

void WebWindow::updateAccessibility() {
  if (!form_.AccessibleItems) return;
  std::vector<vcl::TAccessibleItem> items = form_.AccessibleItems();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const vcl::TAccessibleItem& item = items[i];
    // Items are matched by position against the last list; only new or differing positions are
    // sent, and the position is the item's number on the page.
    if (i < items_.size() && sameItem(item, items_[i])) continue;
    int id = -1;
    if (item.Control) {
      id = idOf(*item.Control);
      // A control's element is there before what is said of it.
      if (id >= 0) make(const_cast<vcl::TControl&>(*item.Control));
    }
    page::accessible(static_cast<int>(i), id, item.Role == vcl::TAccessRole::Button, item.Name,
                     item.Showing, item.Enabled, item.Left, item.Top, item.Width, item.Height);
  }
  items_ = std::move(items);
}

void WebWindow::startTimers() {
  for (vcl::TComponent* component : components_)
    if (auto* timer = dynamic_cast<vcl::TTimer*>(component)) {
      // A timer's number is its position in timers_, which tick() looks up; an Interval below 1
      // runs every 1 ms.
      page::startTimer(static_cast<int>(timers_.size()), std::max(1, timer->Interval),
                       timer->Spaced);
      timers_.push_back(timer);
    }
}

char WebWindow::keyPress(char key) {
  // Starts as the key itself, which is returned if the handler's KeyPress never runs.
  char left = key;
  dispatch([&] { left = form_.KeyPress(key); });
  return left;
}

void WebWindow::mouse(bool down, int button, unsigned shift, int x, int y) {
  // The DOM's button numbers: 2 is right, 1 is middle, and anything else counts as left.
  const vcl::TMouseButton which = button == 2   ? vcl::TMouseButton::mbRight
                                  : button == 1 ? vcl::TMouseButton::mbMiddle
                                                : vcl::TMouseButton::mbLeft;
  dispatch([&] {
    if (down)
      form_.MouseDown(which, shift, x, y);
    else
      form_.MouseUp(which, shift, x, y);
  });
}

void WebWindow::click(int id) {
  if (id < 0 || static_cast<std::size_t>(id) >= components_.size()) return;
  auto* control = dynamic_cast<vcl::TControl*>(components_[static_cast<std::size_t>(id)]);
  // Out-of-range ids, non-controls and hidden or disabled controls are ignored.
  if (!control || !control->Showing() || !control->Enabled()) return;
  dispatch([&] {
    // Buttons click and check boxes toggle; other kinds receive no event but are still shown again
    // below.
    if (auto* button = dynamic_cast<vcl::TButton*>(control)) button->Click();
    if (auto* box = dynamic_cast<vcl::TCheckBox*>(control)) box->Toggle();
  });
  // The element shows the model's state even when it refused the change.
  show(*control);
}

void WebWindow::choose(int id, int index) {
  if (id < 0 || static_cast<std::size_t>(id) >= components_.size()) return;
  auto* radio = dynamic_cast<vcl::TRadioGroup*>(components_[static_cast<std::size_t>(id)]);
  if (!radio) return;
  // The index is passed on unchecked; SetItemIndex decides what it accepts.
  dispatch([&] { radio->SetItemIndex(index); });
  show(*radio);
}

void WebWindow::tick(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= timers_.size()) return;
  vcl::TTimer* timer = timers_[static_cast<std::size_t>(index)];
  dispatch([timer] { timer->Timer(); });
}

void WebWindow::press(int item) {
  if (item < 0 || static_cast<std::size_t>(item) >= items_.size()) return;
  const vcl::TAccessibleItem& target = items_[static_cast<std::size_t>(item)];
  if (!target.Press || !target.Showing || !target.Enabled) return;
  // Copied because sync replaces items_ during dispatch, which would destroy the handler that
  // target refers to.
  const std::function<void()> press = target.Press;
  dispatch(press);
}

}  // namespace webui

// The page's calls into the window.
extern "C" {

// Returns the key unchanged when there is no window or the key is outside 1..127. The result goes
// through unsigned char, so a returned char of 128 or more comes back non-negative.
EMSCRIPTEN_KEEPALIVE int drimo_key(int key) {
  webui::WebWindow* window = webui::WebWindow::current();
  if (!window || key <= 0 || key > 127) return key;
  return static_cast<unsigned char>(window->keyPress(static_cast<char>(key)));
}

// Like the calls below, this does nothing when no window exists yet.
EMSCRIPTEN_KEEPALIVE void drimo_mouse(int down, int button, int shift, int x, int y) {
  if (webui::WebWindow* window = webui::WebWindow::current())
    window->mouse(down != 0, button, static_cast<unsigned>(shift), x, y);
}

EMSCRIPTEN_KEEPALIVE void drimo_click(int id) {
  if (webui::WebWindow* window = webui::WebWindow::current()) window->click(id);
}

EMSCRIPTEN_KEEPALIVE void drimo_choose(int id, int index) {
  if (webui::WebWindow* window = webui::WebWindow::current()) window->choose(id, index);
}

EMSCRIPTEN_KEEPALIVE void drimo_tick(int index) {
  if (webui::WebWindow* window = webui::WebWindow::current()) window->tick(index);
}

EMSCRIPTEN_KEEPALIVE void drimo_press(int item) {
  if (webui::WebWindow* window = webui::WebWindow::current()) window->press(item);
}

}  // extern "C"
