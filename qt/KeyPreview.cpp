#include "qt/KeyPreview.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace qtui {

std::optional<char> previewCharacter(const QString& text) {
  if (text.size() != 1) return std::nullopt;
  const char16_t c = text.front().unicode();
  if (c == 0 || c > 0x7F || c == u'\t') return std::nullopt;
  return static_cast<char>(c);
}

KeyPreview::KeyPreview(QWidget* window, std::function<char(char)> preview)
    : window_(window), preview_(std::move(preview)) {
  // Application-wide, so the preview comes before any widget's own handling.
  QCoreApplication::instance()->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  auto* receiver = static_cast<QWidget*>(watched);
  if (receiver->window() != window_) return false;
  // A key the focused widget ignores travels on to its parents, passing this
  // filter again each time; only its first receiver counts.
  QWidget* first = window_->focusWidget() ? window_->focusWidget() : window_;
  if (receiver != first) return false;
  const std::optional<char> key = previewCharacter(static_cast<QKeyEvent*>(event)->text());
  if (!key) return false;
  return preview_(*key) == 0;
}

}  // namespace qtui
