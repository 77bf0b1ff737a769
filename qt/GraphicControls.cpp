#include "qt/GraphicControls.h"

#include <QFontMetrics>
#include <algorithm>
#include <climits>

#include "qt/Fonts.h"
#include "qt/PictureCache.h"
#include "qt/StartupTrace.h"
#include "qt/TextFit.h"

namespace qtui {
namespace {

constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;
// The colour the platform gives the text of a disabled control.
constexpr vcl::TColor GrayText = 0x808080;

QString labelText(const vcl::TLabel& label) {
  return label.Caption().empty() ? QStringLiteral(" ") : QString::fromStdString(label.Caption());
}

// The room a label's text has to its right: up to the parent's edge, or up
// to a shown windowed control beside it on its line, which would cover it,
// less a narrow gap so that the two do not touch.
int labelRoom(const vcl::TLabel& label, int lineHeight) {
  constexpr int Gap = 4;
  const vcl::TWinControl* parent = label.Parent();
  if (!parent) return 0;
  long long right = parent->Width();
  const long long top = label.Top(), bottom = top + lineHeight;
  for (const vcl::TControl* sibling : parent->Controls()) {
    if (!sibling->IsWindowed() || !sibling->Visible() || sibling->Left() <= label.Left()) continue;
    const long long siblingTop = sibling->Top(), siblingBottom = siblingTop + sibling->Height();
    if (siblingTop < bottom && top < siblingBottom)
      right = std::min<long long>(right, sibling->Left() - Gap);
  }
  return static_cast<int>(std::clamp<long long>(right - label.Left(), 0, INT_MAX));
}

void paintImage(QPainter& painter, const vcl::TImage& image, const QRect& rect,
                PictureCache& pictures) {
  const QImage& picture = pictures.image(image.Picture());
  if (picture.isNull()) return;
  if (image.Stretch()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(rect, picture);
  } else {
    // Unscaled from the top left, cut off at the control's edges; the source
    // is in the picture's own pixels, twice as many for a double-size one.
    const qreal scale = picture.devicePixelRatio();
    const QSizeF shown = picture.deviceIndependentSize().boundedTo(QSizeF(rect.size()));
    painter.drawImage(QRectF(rect.topLeft(), shown), picture, QRectF(QPointF(0, 0), shown * scale));
  }
}

void paintLabel(QPainter& painter, const vcl::TLabel& label, const QRect& rect) {
  painter.fillRect(rect, toQColor(label.Color()));
  if (label.Caption().empty()) return;
  painter.setFont(labelFont(label));
  painter.setPen(toQColor(label.Enabled() ? label.Font().Color() : GrayText));
  painter.drawText(rect, TextFlags, QString::fromStdString(label.Caption()));
}

}  // namespace

namespace {

// A label's font and the room it was fitted to (0: no limit).
struct FittedLabel {
  QFont font;
  int room;
};

FittedLabel fitLabel(const vcl::TLabel& label) {
  const startup::Span span(startup::Phase::Fonts);
  const QFont font = toQFont(label.Font());
  if (!label.Parent()) return {font, 0};
  const int room = labelRoom(label, QFontMetrics(font).height());
  return {room > 0 ? fitTextToWidth(font, labelText(label), room) : font, room};
}

}  // namespace

QFont labelFont(const vcl::TLabel& label) { return fitLabel(label).font; }

QSize labelTextSize(const vcl::TLabel& label) {
  const auto [font, room] = fitLabel(label);
  QSize size = QFontMetrics(font).boundingRect(QRect(), TextFlags, labelText(label)).size();
  // Trailing blanks past the room would only reach under the neighbour.
  if (room > 0 && size.width() > room) size.setWidth(room);
  return size;
}

void paintGraphicChildren(QPainter& painter, const vcl::TWinControl& parent, const QRegion& region,
                          PictureCache& pictures) {
  for (const vcl::TControl* control : parent.Controls()) {
    if (control->IsWindowed() || !control->Visible()) continue;
    const QRect rect(control->Left(), control->Top(), control->Width(), control->Height());
    if (rect.isEmpty() || !region.intersects(rect)) continue;
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    if (auto* image = dynamic_cast<const vcl::TImage*>(control))
      paintImage(painter, *image, rect, pictures);
    else if (auto* label = dynamic_cast<const vcl::TLabel*>(control))
      paintLabel(painter, *label, rect);
    painter.restore();
  }
}

}  // namespace qtui
