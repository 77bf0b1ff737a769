/*
 * Forwards every canvas call through CanvasTee to both the shown canvas and a recorder, while
 * noting which of the 100 log slots have been written and any text drawn off the log grid; a
 * rectangle over the whole log area clears the slots. ShownChecks::check then compares the form
 * against the window's rules, the Qt widgets and, on an unscaled visible window, the window's
 * pixels. checkPixels fills visible_ in form order before topmostAt, bare and above read it, so
 * those helpers must not be used before it. Each check returns an empty string when everything
 * holds, else a description of the first mismatch found.
 */
#include "window/ShownChecks.h"

#include <QAbstractButton>
#include <QBackingStore>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <cstdlib>

#include "fuzz/Invariants.h"

namespace windowfuzz {
namespace {

// Where the drill writes log line n (0–99): four columns of 25.
constexpr int LogX = 40, LogY = 200, LogColumn = 100, LogRow = 18, LogRows = 25;
// A probe right of the mark and inside the shortest line ("1÷1=1"), away
// from the neighbouring lines and marks.
constexpr int ProbeLeft = 20, ProbeRight = 45, ProbeTop = 2, ProbeBottom = 10;

// Channels may differ by a step or two where colours are converted.
bool closeTo(QRgb seen, vcl::TColor expected, int slack = 2) {
  // Alpha is ignored, so any alpha byte in seen still matches.
  return std::abs(qRed(seen) - vcl::redOf(expected)) <= slack &&
         std::abs(qGreen(seen) - vcl::greenOf(expected)) <= slack &&
         std::abs(qBlue(seen) - vcl::blueOf(expected)) <= slack;
}

// Drops the alpha byte so a window pixel can be compared with a TColor.
vcl::TColor colourOf(QRgb rgb) { return vcl::rgb(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

// A pixel of a 32-bit image without the cost of QImage::pixel's checks.
QRgb rgbAt(const QImage& image, int x, int y) {
  // Other depths fall back to the checked pixel(); for 32-bit images each scanline is an array of
  // QRgb read without bounds checks, so callers must stay inside the image.
  if (image.depth() != 32) return image.pixel(x, y);
  return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
}

std::string at(int x, int y) { return " at " + std::to_string(x) + "," + std::to_string(y); }

bool contains(const vcl::TControl& c, int x, int y) {
  // Right and bottom edges are exclusive: Left 10 and Width 5 contain x 10 to 14.
  return x >= c.Left() && y >= c.Top() && x < c.Left() + c.Width() && y < c.Top() + c.Height();
}

// A grid of points inside a control, a few pixels in from its border.
template <class Visit>
bool forGrid(const vcl::TControl& c, int columns, int rows, Visit visit) {
  const int inset = 2;
  const int w = c.Width() - 2 * inset, h = c.Height() - 2 * inset;
  // A control too small for the inset has no points and passes.
  if (w <= 0 || h <= 0) return true;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      // Points spread from the inset edge to the last inset pixel: Width 20 leaves w = 16, and 4
      // columns give offsets 0, 5, 10, 15 from Left + 2; a single column or row takes the middle.
      const int x = c.Left() + inset + (columns > 1 ? i * (w - 1) / (columns - 1) : w / 2);
      const int y = c.Top() + inset + (rows > 1 ? j * (h - 1) / (rows - 1) : h / 2);
      // The first point the visitor rejects ends the walk with false.
      if (!visit(x, y)) return false;
    }
  return true;
}

}  // namespace

// --- The canvas tee ----------------------------------------------------------

void CanvasTee::rectangle(const vcl::TCanvas& c, int left, int top, int right, int bottom) {
  // Both targets get each call in the same order, so the recording keeps step with what is shown.
  shown_.rectangle(c, left, top, right, bottom);
  recorder_.rectangle(c, left, top, right, bottom);
  // The drill start clears the whole log area.
  if (left <= LogX && top <= LogY && right >= LogX + 4 * LogColumn &&
      bottom >= LogY + LogRows * LogRow)
    lines.reset();
}

void CanvasTee::textOut(const vcl::TCanvas& c, int x, int y, const std::string& text) {
  shown_.textOut(c, x, y, text);
  recorder_.textOut(c, x, y, text);
  // Log line n sits at column n / 25, row n % 25: text at 140,236 is column 1, row 2, slot 27.
  const int column = (x - LogX) / LogColumn, row = (y - LogY) / LogRow;
  // Text anywhere else, including between grid points, is kept as stray; only the latest such text
  // is remembered.
  if (x < LogX || y < LogY || (x - LogX) % LogColumn != 0 || (y - LogY) % LogRow != 0 ||
      column > 3 || row >= LogRows)
    stray = "\"" + text + "\"" + at(x, y);
  else
    lines.set(static_cast<std::size_t>(column * LogRows + row));
}

QImage CanvasTee::shownCanvas(QSize size) const {
  // Painting onto black at the form's client size gives an image checkBackground can sample by
  // client coordinates.
  QImage kept(size, QImage::Format_RGB32);
  kept.fill(Qt::black);
  QPainter painter(&kept);
  static_cast<const qtui::ImageCanvas&>(shown_).paintOn(painter, QRect(QPoint(0, 0), size));
  return kept;
}

void CanvasTee::draw(const vcl::TCanvas& c, int x, int y, const vcl::TPicture& picture) {
  shown_.draw(c, x, y, picture);
  recorder_.draw(c, x, y, picture);
}

void CanvasTee::line(const vcl::TCanvas& c, int x1, int y1, int x2, int y2) {
  shown_.line(c, x1, y1, x2, y2);
  recorder_.line(c, x1, y1, x2, y2);
}

// --- The window's image --------------------------------------------------------

QImage shownImage(QWidget& window) {
  // The offscreen platform keeps each window's pixels in an image: what a
  // screen would show. Any other platform is asked for a copy.
  if (QBackingStore* store = window.backingStore())
    if (QPaintDevice* device = store->paintDevice();
        device && device->devType() == QInternal::Image)
      return *static_cast<QImage*>(device);
  // Without an in-memory backing image the screen is grabbed for the window; with neither, the
  // null image tells check to skip the pixel checks.
  if (QScreen* screen = window.screen()) return screen->grabWindow(window.winId()).toImage();
  return {};
}

// --- The checks ----------------------------------------------------------------

ShownChecks::ShownChecks(app::TForm1& form, qtui::FormWindow& window,
                         const qtui::ImageCanvas& canvas, const CanvasTee& tee)
    : form_(form), window_(window), canvas_(canvas), tee_(tee) {}

std::string ShownChecks::check() {
  // checks_ counts every call, including those that fail early; checkPixels uses it to pace the
  // background check.
  ++checks_;
  if (!tee_.stray.empty()) return "the canvas got text outside the log: " + tee_.stray;

  // What the form holds, as the window's rules have it.
  const core::DrillState& d = form_.Drill;
  // A drill runs once CurrentNo is past 0 and drillOver says it has not ended; the keypad cover
  // Image64 must be visible exactly when no drill runs.
  const bool running = d.CurrentNo > 0 && !core::drillOver(d);
  if (form_.Image64.Visible() == running)
    return running ? "the keypad cover is shown during a drill"
                   : "the keypad cover is off while no drill runs";
  if (form_.Label12.Visible() && form_.Label13.Visible())
    return "\"ＯＫ!\" and \"ちがうよ\" are both shown";
  const int lines = static_cast<int>(tee_.lines.count());
  // During problem n the log holds n − 1 lines, or n once that problem's line is drawn: at problem
  // 4, 3 or 4 lines pass.
  if (running && (lines < d.CurrentNo - 1 || lines > d.CurrentNo))
    return "the log holds " + std::to_string(lines) + " lines at problem " +
           std::to_string(d.CurrentNo);
  const auto keys = fuzz::keyPictures(form_);
  const auto twins = fuzz::keyTwins(form_);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // A key whose picture equals its twin's from keyTwins is taken as looking pressed; it must
    // then hold the mouse capture with a button down.
    if (!(keys[i]->Picture() == twins[i]->Picture())) continue;
    if (form_.MouseCapture() != keys[i])
      return "key " + std::to_string(i) + " looks pressed but does not hold the mouse";
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
      return "key " + std::to_string(i) + " looks pressed with no mouse button held";
  }

  // Widget checks run even when the window is hidden; the pixel checks below need a visible,
  // unminimised window and a non-null image.
  if (std::string fault = checkWidgets(); !fault.empty()) return fault;
  if (!window_.isVisible() || window_.isMinimized()) return {};
  const QImage shown = shownImage(window_);
  if (shown.isNull()) return {};
  // The image is in device pixels: a 400×300 window at ratio 2 must give 800×600.
  if (shown.size() != window_.size() * window_.devicePixelRatio())
    return "the shown image is " + std::to_string(shown.width()) + "×" +
           std::to_string(shown.height());
  // Pixels are compared at one image pixel per window pixel.
  if (window_.devicePixelRatio() != 1.0) return {};
  return checkPixels(shown);
}

std::string ShownChecks::checkWidgets() {
  // Only windowed controls are looked up as widgets; controls with no widget are skipped and
  // graphic ones are left to the pixel checks.
  for (vcl::TComponent* component : form_.Components()) {
    auto* control = dynamic_cast<vcl::TWinControl*>(component);
    if (!control) continue;
    QWidget* widget = window_.widgetOf(*control);
    if (!widget) continue;
    const std::string name = control->Name();
    // Visibility is compared relative to the window, so a hidden window alone does not make every
    // widget mismatch.
    if (widget->isVisibleTo(&window_) != control->Showing())
      return name + (control->Showing() ? " is not shown" : " is shown while hidden");
    // Enabled state, geometry and text are compared only for controls that show.
    if (!control->Showing()) continue;
    if (widget->isEnabled() != control->Enabled())
      return name + (control->Enabled() ? " is disabled" : " is enabled against the form");
    // The widget's geometry is compared with the control's Left, Top, Width and Height unchanged.
    if (widget->geometry() !=
        QRect(control->Left(), control->Top(), control->Width(), control->Height()))
      return name + " is not where the form has it";
    if (auto* edit = dynamic_cast<vcl::TEdit*>(control)) {
      auto* line = qobject_cast<QLineEdit*>(widget);
      if (!line || line->text().toStdString() != edit->Text())
        return name + " shows \"" + (line ? line->text().toStdString() : "") +
               "\", the form holds \"" + edit->Text() + "\"";
    } else if (auto* button = dynamic_cast<vcl::TButton*>(control)) {
      auto* shown = qobject_cast<QAbstractButton*>(widget);
      if (!shown || shown->text().toStdString() != button->Caption())
        return name + " has another caption";
    } else if (auto* radio = dynamic_cast<vcl::TRadioGroup*>(control)) {
      // Items are matched to ItemIndex by their order among the widget's descendants; an ItemIndex
      // of -1 requires that none is checked.
      const QList<QRadioButton*> items = widget->findChildren<QRadioButton*>();
      for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked() != (i == radio->ItemIndex()))
          return name + " item " + std::to_string(i) + " is shown " +
                 (items[i]->isChecked() ? "chosen" : "not chosen") + " against ItemIndex " +
                 std::to_string(radio->ItemIndex());
    }
  }
  return {};
}

const vcl::TControl* ShownChecks::topmostAt(int x, int y) const {
  // A windowed control containing the point wins at once; otherwise the last graphic control in
  // visible_ that contains it is taken, or null where no control lies.
  const vcl::TControl* graphic = nullptr;
  for (const vcl::TControl* c : visible_) {
    if (!contains(*c, x, y)) continue;
    if (c->IsWindowed()) return c;
    graphic = c;
  }
  return graphic;
}

// Bounds are inclusive here: a control overlaps when any of its pixels falls in left..right and
// top..bottom.
bool ShownChecks::bare(int left, int top, int right, int bottom) const {
  for (const vcl::TControl* c : visible_)
    if (c->Left() <= right && left < c->Left() + c->Width() && c->Top() <= bottom &&
        top < c->Top() + c->Height())
      return false;
  return true;
}

std::string ShownChecks::checkPixels(const QImage& shown) {
  // visible_ is rebuilt on every pixel check, before any helper reads it; zero-sized controls are
  // left out.
  visible_.clear();
  for (const vcl::TControl* c : form_.Controls())
    if (c->Visible() && c->Width() > 0 && c->Height() > 0) visible_.push_back(c);
  const vcl::TImage* const cells[] = {&form_.Image24, &form_.Image25, &form_.Image26,
                                      &form_.Image27, &form_.Image28};
  for (const vcl::TImage* cell : cells)
    if (std::string fault = checkPicture(shown, *cell, "digit cell"); !fault.empty()) return fault;
  if (std::string fault = checkPicture(shown, form_.Image64, "keypad cover"); !fault.empty())
    return fault;
  if (std::string fault = checkKeys(shown); !fault.empty()) return fault;
  if (std::string fault = checkLog(shown); !fault.empty()) return fault;
  if (std::string fault = checkFeedback(shown); !fault.empty()) return fault;
  // The whole background is not cheap: every eighth check looks at it.
  if (checks_ % 8 == 0) return checkBackground(shown);
  return {};
}

// A picture shown unscaled from its control's top left: where nothing lies
// above it, the window's pixels are the picture's.
std::string ShownChecks::checkPicture(const QImage& shown, const vcl::TImage& image,
                                      const char* what) {
  if (!image.Visible() || image.Picture().Empty()) return {};
  const std::vector<const vcl::TControl*> over = above(image);
  const vcl::TBitmap& bitmap = *image.Picture().Bitmap();
  std::string fault;
  // A 7×7 grid samples the image; points under a control above are skipped, as are points past the
  // bitmap, which is drawn unscaled and may be smaller than its control.
  forGrid(image, 7, 7, [&](int x, int y) {
    for (const vcl::TControl* c : over)
      if (contains(*c, x, y)) return true;
    const int px = x - image.Left(), py = y - image.Top();
    if (px >= bitmap.Width || py >= bitmap.Height) return true;
    if (closeTo(rgbAt(shown, x, y), bitmap.pixel(px, py), 3)) return true;
    fault = std::string(what) + " " + image.Name() + " does not show its picture" + at(x, y);
    return false;
  });
  return fault;
}

// A control counts as above when it comes after this one in visible_, or is windowed wherever it
// stands, and their rectangles overlap with exclusive edges.
std::vector<const vcl::TControl*> ShownChecks::above(const vcl::TControl& control) const {
  std::vector<const vcl::TControl*> over;
  bool after = false;
  for (const vcl::TControl* c : visible_) {
    if (c == &control) {
      after = true;
      continue;
    }
    if ((after || c->IsWindowed()) && c->Left() < control.Left() + control.Width() &&
        control.Left() < c->Left() + c->Width() && c->Top() < control.Top() + control.Height() &&
        control.Top() < c->Top() + c->Height())
      over.push_back(c);
  }
  return over;
}

std::string ShownChecks::checkKeys(const QImage& shown) {
  for (const vcl::TImage* key : fuzz::keyPictures(form_))
    if (std::string fault = checkPicture(shown, *key, "key"); !fault.empty()) return fault;
  return {};
}

// Every drawn line shows white text in its place; every other place is bare.
std::string ShownChecks::checkLog(const QImage& shown) {
  const vcl::TColor background = form_.Color();
  for (int n = 0; n < 100; ++n) {
    // Probe for line n: n = 27 gives column 1, row 2, so x0 = 40 + 100 + 20 = 160, y0 = 200 + 36 +
    // 2 = 238, and an inclusive 26 × 9 box to 185,246.
    const int x0 = LogX + LogColumn * (n / LogRows) + ProbeLeft,
              y0 = LogY + LogRow * (n % LogRows) + ProbeTop;
    const int x1 = x0 + ProbeRight - ProbeLeft, y1 = y0 + ProbeBottom - ProbeTop;
    // Probes any visible control overlaps are skipped, since the control may paint over the log.
    if (!bare(x0, y0, x1, y1)) continue;
    bool text = false;
    for (int y = y0; y <= y1 && !text; ++y)
      for (int x = x0; x <= x1 && !text; ++x) text = !closeTo(rgbAt(shown, x, y), background, 40);
    // Text must show exactly where the tee recorded a written line.
    if (text != tee_.lines.test(static_cast<std::size_t>(n)))
      return "log line " + std::to_string(n + 1) +
             (text ? " shows text that was not written" : " was written but does not show");
  }
  return {};
}

// A shown feedback text has pixels of its own colour; "ＯＫ!" and "ちがうよ"
// never show together.
std::string ShownChecks::checkFeedback(const QImage& shown) {
  // A label shows text when some grid point where it is topmost differs from its own colour by
  // more than 40 in a channel; points under other controls are passed over.
  auto showsText = [&](const vcl::TLabel& label) {
    if (!label.Visible()) return false;
    bool seen = false;
    forGrid(label, 24, 8, [&](int x, int y) {
      if (topmostAt(x, y) != &label) return true;
      seen = !closeTo(rgbAt(shown, x, y), label.Color(), 40);
      // The walk stops at the first text pixel, so seen stays true.
      return !seen;
    });
    return seen;
  };
  const bool wrong = showsText(form_.Label12), right = showsText(form_.Label13);
  // Label12 must show only when its caption is not empty; Label13 must show whenever it is
  // visible.
  if (form_.Label12.Visible() && !form_.Label12.Caption().empty() && !wrong)
    return "\"ちがうよ\" is on but not shown";
  if (form_.Label13.Visible() && !right) return "\"ＯＫ!\" is on but not shown";
  if (wrong && right) return "\"ＯＫ!\" and \"ちがうよ\" show together";
  return {};
}

// Wherever no control lies, the window shows its kept canvas.
std::string ShownChecks::checkBackground(const QImage& shown) {
  // The kept canvas is rebuilt at the client size on every call.
  const QImage canvas = tee_.shownCanvas(QSize(form_.ClientWidth(), form_.ClientHeight()));
  const qreal scale = 1.0;
  // Sample points step 13 across and 11 down from 5,3; points inside a visible control are skipped
  // and the rest must match the kept canvas within 3 per channel.
  for (int y = 3; y < form_.ClientHeight(); y += 11)
    for (int x = 5; x < form_.ClientWidth(); x += 13) {
      if (topmostAt(x, y)) continue;
      // With scale 1.0 the canvas is sampled at the window point itself.
      const QRgb kept = canvas.pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
      if (!closeTo(rgbAt(shown, x, y), colourOf(kept), 3))
        return "the window does not show its kept canvas" + at(x, y);
    }
  return {};
}

}  // namespace windowfuzz
