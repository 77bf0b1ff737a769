#include "qt/GraphicControls.h"

#include <QFontMetrics>
#include <algorithm>

#include "qt/Fonts.h"
#include "qt/PictureCache.h"

namespace qtui {
namespace {

constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;
// The colour the platform gives the text of a disabled control.
constexpr vcl::TColor GrayText = 0x808080;

// The Japanese faces that stand in for the layout's font set Latin text wider
// than the face the layout was made with, which would push a label near the
// right edge out of the window. Such a label is condensed until it fits, by
// at most a quarter.
constexpr int MinStretch = 75;

QString labelText(const vcl::TLabel& label) {
  return label.Caption().empty() ? QStringLiteral(" ") : QString::fromStdString(label.Caption());
}

QFont labelFont(const vcl::TLabel& label) {
  QFont font = toQFont(label.Font());
  const vcl::TWinControl* parent = label.Parent();
  if (!parent) return font;
  const long long room = static_cast<long long>(parent->Width()) - label.Left();
  const int width = QFontMetrics(font).boundingRect(QRect(), TextFlags, labelText(label)).width();
  if (room <= 0 || width <= room) return font;
  font.setStretch(static_cast<int>(std::max<long long>(MinStretch, room * 100 / width)));
  return font;
}

void paintImage(QPainter& painter, const vcl::TImage& image, const QRect& rect,
                PictureCache& pictures) {
  const QImage& picture = pictures.image(image.Picture());
  if (picture.isNull()) return;
  if (image.Stretch()) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(rect, picture);
  } else {
    // Unscaled from the top left, cut off at the control's edges.
    const QRect shown = QRect(QPoint(0, 0), picture.size()) & QRect(QPoint(0, 0), rect.size());
    painter.drawImage(rect.topLeft(), picture, shown);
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

QSize labelTextSize(const vcl::TLabel& label) {
  return QFontMetrics(labelFont(label)).boundingRect(QRect(), TextFlags, labelText(label)).size();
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
