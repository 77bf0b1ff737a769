// Drawn in a space 1000 units wide, as the report is, so that it looks the
// same on any printer and in the PDF.
#include "qt/recordspage/Certificate.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

#include "qt/recordspage/FigureText.h"
#include "vcl/FontNames.h"

namespace qtui {
namespace {

constexpr double Width = 1000;
const QColor Ink(0x1f, 0x3f, 0x7f);  // the blue of the report's bars, darker

QFont font(double pixels, bool bold = false) {
  QFont f(QString::fromUtf8(vcl::FontPGothic));
  f.setPixelSize(static_cast<int>(pixels));
  f.setBold(bold);
  return f;
}

// One line at the size given, or smaller until it fits the width.
void drawLine(QPainter& painter, const QRectF& box, const QString& text, double pixels,
              bool bold = false) {
  QFont fitted = font(pixels, bold);
  painter.setFont(fitted);
  const double width =
      painter.boundingRect(QRectF(0, 0, 1e6, box.height()), Qt::AlignCenter, text).width();
  if (width > box.width()) {
    fitted.setPixelSize(std::max(1, static_cast<int>(pixels * box.width() / width)));
    painter.setFont(fitted);
  }
  painter.drawText(box, Qt::AlignCenter, text);
}

}  // namespace

bool paintCertificate(QPagedPaintDevice& device, const CertificateContent& content) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const QRect page = painter.viewport();
  const double height = Width * page.height() / std::max(page.width(), 1);
  painter.setWindow(0, 0, static_cast<int>(Width), static_cast<int>(height));
  painter.setRenderHint(QPainter::Antialiasing);

  // A double frame, as on a school's certificate.
  painter.setPen(QPen(Ink, 10));
  painter.drawRect(QRectF(20, 20, Width - 40, height - 40));
  painter.setPen(QPen(Ink, 3));
  painter.drawRect(QRectF(45, 45, Width - 90, height - 90));

  painter.setPen(Ink);
  painter.setFont(font(110, true));
  painter.drawText(QRectF(0, 120, Width, 160), Qt::AlignCenter, QString::fromUtf8("しょうじょう"));

  painter.setPen(Qt::black);
  const QString name = content.name.isEmpty() ? QString::fromUtf8("　　　　　　") : content.name;
  drawLine(painter, QRectF(100, 340, Width - 200, 100), name + QString::fromUtf8(" さん"), 64,
           true);
  painter.setPen(QPen(Qt::black, 2));
  painter.drawLine(QPointF(200, 445), QPointF(Width - 200, 445));

  double y = 520;
  for (const QString& line : content.lines) {
    drawLine(painter, QRectF(100, y, Width - 200, 80), line + QString::fromUtf8("。"), 44);
    y += 100;
  }
  painter.setFont(font(48, true));
  painter.drawText(QRectF(100, y + 30, Width - 200, 90), Qt::AlignCenter,
                   QString::fromUtf8("よく がんばりました。"));

  painter.setFont(font(34));
  painter.drawText(QRectF(100, height - 260, Width - 200, 60), Qt::AlignCenter,
                   dayText(content.day));
  painter.setPen(Ink);
  painter.setFont(font(46, true));
  painter.drawText(QRectF(100, height - 190, Width - 200, 70), Qt::AlignCenter,
                   QString::fromUtf8("ドリモ"));
  return painter.end();
}

}  // namespace qtui
