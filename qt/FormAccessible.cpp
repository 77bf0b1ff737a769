/*
 * Describes each form window to Qt's accessibility layer. A factory installed once hands Qt a
 * WindowInterface for every FormWindow. That interface lists the window's own widgets first, then
 * one PaintedItem for each painted entry in the form's accessible items, and last a single
 * Announcement. A painted item keeps only its index into the form's list and reads the item afresh
 * on each query. FormAccessibility keeps the list from its last active update and compares the new
 * one against it by index, sending Qt events for changes in showing, name and enabled state. It
 * then voices any words the form announced.
 */
#include "qt/FormAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <mutex>
#include <optional>

#include "qt/FormWindow.h"

namespace qtui {
namespace {

// Fetches a fresh copy of the form's list on each call. A destroyed window, or a form without an
// AccessibleItems callback, yields an empty list.
std::vector<vcl::TAccessibleItem> itemsOf(const FormWindow* window) {
  if (!window || !window->form().AccessibleItems) return {};
  return window->form().AccessibleItems();
}

// Pictures, labels and what the form paints on its canvas have no widget:
// the window speaks for them with an item of its own.
bool painted(const vcl::TAccessibleItem& item) {
  // An item with no control, or whose control has no window of its own, counts as painted.
  return !item.Control || !item.Control->IsWindowed();
}

// A child of the window without a widget or children of its own.
class WindowChild : public QAccessibleInterface {
 public:
  explicit WindowChild(FormWindow* window) : window_(window) {}

  // No QObject backs this interface, so it lives for as long as its registration id, which
  // WindowInterface deletes.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return window_ ? QAccessible::queryAccessibleInterface(window_.data()) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

 protected:
  // Being a QPointer, this reads null once the window is destroyed, and the methods that use it
  // then return empty answers.
  QPointer<FormWindow> window_;
};

// One picture or label the window paints, by its place in the form's list.
class PaintedItem : public WindowChild, public QAccessibleActionInterface {
 public:
  PaintedItem(FormWindow* window, int index) : WindowChild(window), index_(index) {}

  // The list is fetched anew on each call, so if the form's list shrinks below index_ + 1 entries,
  // this item stops being valid.
  bool isValid() const override { return window_ && index_ < static_cast<int>(items().size()); }

  QString text(QAccessible::Text t) const override {
    const auto item = this->item();
    return item && t == QAccessible::Name ? QString::fromStdString(item->Name) : QString();
  }

  QRect rect() const override {
    const auto item = this->item();
    if (!item || !window_) return {};
    // Item coordinates are relative to the client area. For example, an item at (10, 20) in a
    // window whose client origin is at (300, 200) on screen reports its rectangle at (310, 220).
    return QRect(window_->mapToGlobal(QPoint(item->Left, item->Top)),
                 QSize(item->Width, item->Height));
  }

  QAccessible::Role role() const override {
    const auto item = this->item();
    return item && item->Role == vcl::TAccessRole::Button ? QAccessible::Button
                                                          : QAccessible::StaticText;
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    const auto item = this->item();
    if (!item) {
      state.invalid = true;
      return state;
    }
    // A hidden item is flagged both invisible and offscreen; childAt below skips items by the
    // invisible flag.
    state.invisible = !item->Showing;
    state.offscreen = !item->Showing;
    state.disabled = !item->Enabled;
    state.readOnly = item->Role == vcl::TAccessRole::StaticText;
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // Only button-role items expose the action interface, so other items offer no actions.
    if (type == QAccessible::ActionInterface && role() == QAccessible::Button)
      return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
  void doAction(const QString& action) override {
    const auto item = this->item();
    // Runs nothing unless the action is this item's own press and the item still exists, has a
    // handler, is shown and is enabled.
    if (action != pressAction() || !item || !item->Press || !item->Showing || !item->Enabled)
      return;
    // Going through dispatch runs the handler in the form and then syncs the window, just as a
    // mouse click does.
    window_->dispatch(item->Press);
  }

 private:
  std::vector<vcl::TAccessibleItem> items() const { return itemsOf(window_); }
  std::optional<vcl::TAccessibleItem> item() const {
    auto all = items();
    if (index_ >= static_cast<int>(all.size())) return std::nullopt;
    // Moves the element out of the local copy, which is discarded right after.
    return std::move(all[index_]);
  }

  int index_;
};

// What the form announces, as a notification that shows its words. A screen
// reader says a notification that appears, wherever the focus is: Orca 43
// says nothing else a Qt 6.4 window can send (a changed name or description
// reaches it without its text). It takes no room in the window.
class Announcement : public WindowChild {
 public:
  using WindowChild::WindowChild;

  bool isValid() const override { return window_; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? words_ : QString();
  }
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    return state;
  }

  // Shows the words afresh, even the same words once more.
  void say(const QString& words) {
    // The name changes between the hide and the show, so the show carries the new words, and
    // repeated identical words still count as a fresh appearance.
    QAccessibleEvent hide(this, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hide);
    words_ = words;
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QAccessibleEvent show(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&show);
  }

 private:
  QString words_;
};

// The window: its widgets first, then the painted items, then what it announces.
class WindowInterface : public QAccessibleWidget {
 public:
  explicit WindowInterface(FormWindow* window)
      : QAccessibleWidget(window, QAccessible::Window), window_(window) {
    // The painted children are fixed from the list as it stands at construction.
    const std::vector<vcl::TAccessibleItem> items = itemsOf(window);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
      if (!painted(items[i])) continue;
      auto* painted = new PaintedItem(window, i);
      painted_.push_back(QAccessible::registerAccessibleInterface(painted));
    }
    announcement_ = new Announcement(window);
    // The announcement is registered after the loop, so it takes the last slot of painted_, which
    // paintedFor relies on.
    painted_.push_back(QAccessible::registerAccessibleInterface(announcement_));
  }
  ~WindowInterface() override {
    // Deleting by id frees the painted items and the announcement together with this interface.
    for (QAccessible::Id id : painted_) QAccessible::deleteAccessibleInterface(id);
  }

  Announcement& announcement() const { return *announcement_; }

  int childCount() const override {
    return QAccessibleWidget::childCount() + static_cast<int>(painted_.size());
  }
  QAccessibleInterface* child(int index) const override {
    const int widgets = QAccessibleWidget::childCount();
    // Children are numbered widgets first. With 3 widgets and 2 painted ids, index 3 is
    // painted_[0], index 4 is painted_[1], and index 5 gives null.
    if (index < widgets) return QAccessibleWidget::child(index);
    index -= widgets;
    return index < static_cast<int>(painted_.size())
               ? QAccessible::accessibleInterface(painted_[index])
               : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    // Painted children are searched first, because the base class only knows the widget children.
    for (int i = 0; i < static_cast<int>(painted_.size()); ++i)
      if (QAccessible::accessibleInterface(painted_[i]) == child)
        return QAccessibleWidget::childCount() + i;
    return QAccessibleWidget::indexOfChild(child);
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // A widget at the point wins over a painted item. The announcement's empty rect contains no
    // point, so it is never hit.
    if (QAccessibleInterface* widget = QAccessibleWidget::childAt(x, y)) return widget;
    for (QAccessible::Id id : painted_) {
      QAccessibleInterface* painted = QAccessible::accessibleInterface(id);
      if (!painted->state().invisible && painted->rect().contains(x, y)) return painted;
    }
    return nullptr;
  }

  // The painted item standing for items[index], if there is one.
  QAccessibleInterface* paintedFor(const std::vector<vcl::TAccessibleItem>& items,
                                   int index) const {
    if (!painted(items[index])) return nullptr;
    // The slot is the count of painted items before index. For items [painted, widget, painted],
    // index 2 maps to painted_[1]. The n + 1 bound keeps the last slot, the announcement, from
    // being returned.
    int n = 0;
    for (int i = 0; i < index; ++i)
      if (painted(items[i])) ++n;
    return n + 1 < static_cast<int>(painted_.size()) ? QAccessible::accessibleInterface(painted_[n])
                                                     : nullptr;
  }

 private:
  QPointer<FormWindow> window_;
  // The painted items in the form's order, and last the announcement.
  std::vector<QAccessible::Id> painted_;
  Announcement* announcement_;
};

// Returning null leaves every other class to Qt's own factories.
QAccessibleInterface* factory(const QString& className, QObject* object) {
  // The window has no meta-object of its own: Qt asks about it as a QWidget.
  if (className == QLatin1String("QWidget"))
    if (auto* window = dynamic_cast<FormWindow*>(object)) return new WindowInterface(window);
  return nullptr;
}

}  // namespace

void installFormAccessibility() {
  static std::once_flag once;
  // call_once installs the factory only once, even when several windows are built.
  std::call_once(once, [] { QAccessible::installFactory(factory); });
}

FormAccessibility::FormAccessibility(FormWindow& window) : window_(window) {
  installFormAccessibility();
  nameWidgets();
}

FormAccessibility::~FormAccessibility() = default;

void FormAccessibility::update() {
  // Words nobody hears now are not said later.
  const std::string words = window_.form().Announcer.Take();
  // Returning before last_ is replaced means the next active update compares against the list from
  // the last active one.
  if (!QAccessible::isActive()) return;
  std::vector<vcl::TAccessibleItem> now = itemsOf(&window_);
  auto* windowInterface =
      dynamic_cast<WindowInterface*>(QAccessible::queryAccessibleInterface(&window_));
  if (!windowInterface) return;
  for (int i = 0; i < static_cast<int>(now.size()); ++i) {
    QAccessibleInterface* painted = windowInterface->paintedFor(now, i);
    if (!painted) continue;
    // An index past the previous list is new: it gets only a name event, since there is no earlier
    // showing or enabled value to compare.
    const bool known = i < static_cast<int>(last_.size());
    if (known && last_[i].Showing != now[i].Showing) {
      QAccessibleEvent event(painted,
                             now[i].Showing ? QAccessible::ObjectShow : QAccessible::ObjectHide);
      QAccessible::updateAccessibility(&event);
    }
    if (!known || last_[i].Name != now[i].Name) {
      QAccessibleEvent event(painted, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&event);
    }
    if (known && last_[i].Enabled != now[i].Enabled) {
      QAccessible::State changed;
      // Only the disabled flag is marked as changed; the client reads its new value from state().
      changed.disabled = true;
      QAccessibleStateChangeEvent event(painted, changed);
      QAccessible::updateAccessibility(&event);
    }
  }
  // Kept for the next comparison, which matches items by position.
  last_ = std::move(now);
  if (!words.empty()) windowInterface->announcement().say(QString::fromStdString(words));
}

void FormAccessibility::nameWidgets() {
  for (const vcl::TAccessibleItem& item : itemsOf(&window_)) {
    QWidget* widget = item.Control ? window_.existingWidgetOf(*item.Control) : nullptr;
    const QString name = QString::fromStdString(item.Name);
    // Comparing first leaves alone any widget whose name already matches.
    if (widget && widget->accessibleName() != name) widget->setAccessibleName(name);
  }
}

}  // namespace qtui
