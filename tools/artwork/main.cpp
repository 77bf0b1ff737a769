// Draws every picture of the window and writes it as a JPEG file into the
// assets folder, once at the size the layout gives it and once at twice that
// size for screens of high pixel density (name@2x.jpg); then the program's
// icon into an icon theme folder; then a contact sheet (each picture read
// back from its file, the layout size shown enlarged twice, with its name) so
// the whole set can be looked over.
//
//   drimo_artwork <assets folder> <icon theme folder> <icon name> <contact sheet .png>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Drawings.h"
#include "Icon.h"
#include "JpegWriter.h"
#include "Keys.h"
#include "Style.h"
#include "vcl/Jpeg.h"

namespace {

using artwork::iconSvg;
using artwork::renderIcon;
using artwork::WindowGreen;

struct Picture {
  QString name;  // file name without ".jpg"
  int width;
  int height;
  std::function<void(QPainter&)> draw;
};

std::vector<Picture> allPictures() {
  std::vector<Picture> pictures;
  for (char d = '0'; d <= '9'; ++d) {
    pictures.push_back(
        {QString("digit-%1").arg(d), 54, 72, [d](QPainter& p) { artwork::drawGlyph(p, d); }});
  }
  pictures.push_back({"digit-blank", 54, 72, [](QPainter& p) { artwork::drawGlyph(p, ' '); }});
  for (bool pressed : {false, true}) {
    const QString suffix = pressed ? "-pressed" : "";
    for (char d = '0'; d <= '9'; ++d) {
      pictures.push_back(
          {QString("key-%1%2").arg(d).arg(suffix), 73, 65, [d, pressed](QPainter& p) {
             artwork::drawKey(p, QRect(0, 0, 73, 65), d, pressed, Qt::white);
           }});
    }
    // The C key's picture is a column wider than its control, which cuts
    // that column off; the key face fills the 153 columns that show.
    pictures.push_back({"key-c" + suffix, 154, 65, [pressed](QPainter& p) {
                          artwork::drawKey(p, QRect(0, 0, 153, 65), 'C', pressed, Qt::white);
                        }});
  }
  pictures.push_back({"keypad-cover", 233, 281, artwork::drawKeypadCover});
  pictures.push_back({"wrong-mouse", 100, 100, artwork::drawMouse});
  const std::pair<const char*, void (*)(QPainter&)> rewards[] = {
      {"flower", artwork::drawFlower},     {"tomato", artwork::drawTomato},
      {"orange", artwork::drawOrange},     {"apple", artwork::drawApple},
      {"peach", artwork::drawPeach},       {"grapes", artwork::drawGrapes},
      {"chestnut", artwork::drawChestnut}, {"girl", artwork::drawGirl},
      {"rabbit", artwork::drawRabbit},     {"bear", artwork::drawBear},
      {"giraffe", artwork::drawGiraffe},   {"mushrooms", artwork::drawMushrooms},
      {"crab", artwork::drawCrab},         {"horse", artwork::drawHorse},
      {"cow", artwork::drawCow},           {"lion", artwork::drawLion},
      {"chick", artwork::drawChick},       {"monkey", artwork::drawMonkey},
      {"boy", artwork::drawBoy},
  };
  int number = 0;
  for (const auto& [name, draw] : rewards) {
    pictures.push_back(
        {QString("reward-%1-%2").arg(number++, 2, 10, QChar('0')).arg(name), 100, 100, draw});
  }
  pictures.push_back({"mark-first-try", 9, 9, artwork::drawRedBall});
  pictures.push_back({"mark-missed", 9, 9, artwork::drawYellowGreenBall});
  return pictures;
}

// The picture at `scale` device pixels per layout pixel.
QImage render(const Picture& picture, int scale) {
  QImage image(picture.width * scale, picture.height * scale, QImage::Format_RGB32);
  image.fill(WindowGreen);
  QPainter p(&image);
  p.scale(scale, scale);
  p.setRenderHint(QPainter::Antialiasing, true);
  picture.draw(p);
  return image;
}

// The theme's fixed sizes and the scalable one, as hicolor/<n>x<n>/apps/<name>.png
// and hicolor/scalable/apps/<name>.svg.
bool writeIcons(const QDir& theme, const QString& name) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString folder = QString("hicolor/%1x%1/apps").arg(size);
    const QString path = theme.filePath(folder + "/" + name + ".png");
    if (!QDir().mkpath(theme.filePath(folder)) || !renderIcon(size).save(path, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return false;
    }
  }
  const QString folder = theme.filePath("hicolor/scalable/apps");
  QFile svg(folder + "/" + name + ".svg");
  if (!QDir().mkpath(folder) || !svg.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      svg.write(iconSvg().toUtf8()) < 0) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(svg.fileName()));
    return false;
  }
  return true;
}

// What the program will show: the file as our decoder reads it.
QImage readBack(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  std::string error;
  const auto bitmap =
      vcl::decodeJpeg(std::span(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                static_cast<std::size_t>(bytes.size())),
                      &error);
  if (!bitmap) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(path), error.c_str());
    return {};
  }
  QImage image(bitmap->Width, bitmap->Height, QImage::Format_RGB32);
  for (int y = 0; y < bitmap->Height; ++y) {
    for (int x = 0; x < bitmap->Width; ++x) image.setPixel(x, y, 0xFF000000 | bitmap->pixel(x, y));
  }
  return image;
}

struct Shown {
  QString name;
  QImage image;
  int zoom;  // 2 for a picture at layout size, 1 for its double-size twin
};

QImage contactSheet(const std::vector<Shown>& shown) {
  constexpr int sheetWidth = 1400;
  constexpr int gap = 12;
  constexpr int labelHeight = 16;
  // Lay out in rows, left to right, at twice the size.
  struct Place {
    int x, y;
  };
  std::vector<Place> places;
  int x = gap, y = gap, rowHeight = 0;
  for (const auto& [name, image, zoom] : shown) {
    const int w = std::max(image.width() * zoom, 110);
    const int h = image.height() * zoom + labelHeight;
    if (x + w + gap > sheetWidth) {
      x = gap;
      y += rowHeight + gap;
      rowHeight = 0;
    }
    places.push_back({x, y});
    x += w + gap;
    rowHeight = std::max(rowHeight, h);
  }
  QImage sheet(sheetWidth, y + rowHeight + gap, QImage::Format_RGB32);
  sheet.fill(QColor(70, 70, 70));
  QPainter p(&sheet);
  QFont font = p.font();
  font.setPixelSize(11);
  p.setFont(font);
  p.setPen(Qt::white);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const auto& [name, image, zoom] = shown[i];
    const QRect target(places[i].x, places[i].y, image.width() * zoom, image.height() * zoom);
    p.drawImage(target, image);
    p.drawText(places[i].x, target.bottom() + labelHeight - 3, name);
  }
  return sheet;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  if (argc != 5) {
    std::fprintf(stderr,
                 "usage: %s <assets folder> <icon theme folder> <icon name> <contact sheet .png>\n",
                 argv[0]);
    return 2;
  }
  const QDir assets(QString::fromLocal8Bit(argv[1]));
  if (!assets.exists() && !QDir().mkpath(assets.path())) {
    std::fprintf(stderr, "cannot make %s\n", argv[1]);
    return 1;
  }
  std::vector<Shown> shown;
  for (const Picture& picture : allPictures()) {
    for (int scale : {1, 2}) {
      const QString name = scale == 1 ? picture.name : picture.name + "@2x";
      const QString path = assets.filePath(name + ".jpg");
      if (!artwork::writeJpeg(render(picture, scale), path)) return 1;
      const QImage back = readBack(path);
      if (back.isNull()) return 1;
      shown.push_back({name, back, scale == 1 ? 2 : 1});
    }
  }
  const QDir theme(QString::fromLocal8Bit(argv[2]));
  if (!writeIcons(theme, QString::fromLocal8Bit(argv[3]))) return 1;
  for (const auto& [size, zoom] : {std::pair{16, 8}, {32, 4}, {48, 2}, {256, 1}})
    shown.push_back({QString("icon %1").arg(size), renderIcon(size), zoom});
  const QString sheetPath = QString::fromLocal8Bit(argv[4]);
  if (!contactSheet(shown).save(sheetPath, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%zu pictures in %s\ncontact sheet: %s\n", shown.size(),
              qPrintable(QDir(assets).absolutePath()), qPrintable(sheetPath));
  return 0;
}
