// The card page: a grid of cards over the printable area, each card's parts
// placed in fractions of the card so that any paper size lays out alike.
#include "worksheet/LoginCardPage.h"

#include <algorithm>

#include "vcl/FontNames.h"

namespace worksheet {
namespace {

// Dashes to cut along, drawn as short lines: the canvas has no dashed pen.
void dashedLine(vcl::TCanvas& canvas, int x1, int y1, int x2, int y2, int dash) {
  const bool across = y1 == y2;
  const int length = across ? x2 - x1 : y2 - y1;
  for (int at = 0; at < length; at += 2 * dash) {
    const int end = std::min(at + dash, length);
    if (across) {
      canvas.MoveTo(x1 + at, y1);
      canvas.LineTo(x1 + end, y1);
    } else {
      canvas.MoveTo(x1, y1 + at);
      canvas.LineTo(x1, y1 + end);
    }
  }
}

void text(vcl::TCanvas& canvas, const char* font, int height, int x, int y, const std::string& s) {
  canvas.Font.SetName(font);
  canvas.Font.SetHeight(height);
  canvas.TextOut(x, y, s);
}

// The modules as black rectangles, a row's run of dark modules as one, with
// the quiet zone of four modules around them left white.
void drawQr(vcl::TCanvas& canvas, const QrModules& qr, int left, int top, int side) {
  if (qr.size <= 0) return;
  const int module = side / (qr.size + 8);
  if (module <= 0) return;
  left += (side - module * qr.size) / 2;
  top += (side - module * qr.size) / 2;
  canvas.Pen.Color = vcl::clBlack;
  canvas.Brush.Color = vcl::clBlack;
  for (int y = 0; y < qr.size; ++y)
    for (int x = 0; x < qr.size;) {
      if (!qr.at(x, y)) {
        ++x;
        continue;
      }
      int end = x;
      while (end < qr.size && qr.at(end, y)) ++end;
      canvas.Rectangle(left + x * module, top + y * module, left + end * module,
                       top + (y + 1) * module);
      x = end;
    }
  canvas.Brush.Color = vcl::clWhite;
}

void drawCard(vcl::TCanvas& canvas, const LoginCard& card, int left, int top, int width,
              int height) {
  const int margin = height / 16;
  const int qrSide = std::min(height * 62 / 100, width * 45 / 100);
  drawQr(canvas, card.qr, left + width - margin - qrSide, top + margin, qrSide);

  canvas.Brush.Color = vcl::clWhite;
  canvas.Font.SetColor(vcl::clBlack);
  const int x = left + margin;
  const int words = width - 3 * margin - qrSide;  // beside the QR code
  int y = top + margin;
  const std::string heading = "ドリモ　" + card.className;
  const int headingHeight = fittedHeight(heading, words, height / 14);
  text(canvas, vcl::FontPGothic, headingHeight, x, y, heading);
  y += headingHeight + margin / 2;
  const int nameHeight = fittedHeight(card.pupil, words, height / 7);
  text(canvas, vcl::FontPGothic, nameHeight, x, y, card.pupil);
  y += nameHeight + margin / 2;
  text(canvas, vcl::FontPGothic, fittedHeight(card.address, words, height / 22), x, y,
       card.address);

  // The code across the card's foot, the caption above it.
  const int across = width - 2 * margin;
  const int codeHeight = fittedHeight(card.code, across, height / 7);
  const int codeTop = top + height - margin - codeHeight;
  const std::string caption = "カメラに見せるか、このコードを入れてね";
  const int captionHeight = fittedHeight(caption, across, height / 22);
  text(canvas, vcl::FontPGothic, captionHeight, x, codeTop - captionHeight - margin / 3, caption);
  text(canvas, vcl::FontGothic, codeHeight, x, codeTop, card.code);
}

}  // namespace

int fittedHeight(const std::string& text, int width, int height) {
  // Half cells: an ASCII byte is one, any other character (its lead byte) two.
  long halves = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80)
      ++halves;
    else if (byte >= 0xC0)
      halves += 2;
  }
  if (halves == 0 || width <= 0) return height;
  // A name too long for any size is still drawn, a pixel high, never at the
  // font's default size.
  return static_cast<int>(std::max<long>(1, std::min<long>(height, 2L * width / halves)));
}

void printLoginCards(vcl::TPrinter& printer, const std::vector<LoginCard>& cards) {
  for (std::size_t first = 0; first < cards.size(); first += CardsPerPage) {
    printer.Title = LoginCardsTitle;
    vcl::TPrintJob job(printer);
    vcl::TCanvas& canvas = printer.Canvas;
    const int pageWidth = printer.PageWidth(), pageHeight = printer.PageHeight();
    const int width = pageWidth / CardColumns, height = pageHeight / CardRows;

    canvas.Pen.Color = vcl::rgb(0x99, 0x99, 0x99);
    const int dash = std::max(1, height / 40);
    for (int c = 0; c <= CardColumns; ++c) {
      const int x = std::min(c * width, pageWidth - 1);
      dashedLine(canvas, x, 0, x, CardRows * height, dash);
    }
    for (int r = 0; r <= CardRows; ++r) {
      const int y = std::min(r * height, pageHeight - 1);
      dashedLine(canvas, 0, y, CardColumns * width, y, dash);
    }

    const std::size_t last = std::min(cards.size(), first + CardsPerPage);
    for (std::size_t i = first; i < last; ++i) {
      const int place = static_cast<int>(i - first);
      drawCard(canvas, cards[i], place % CardColumns * width, place / CardColumns * height, width,
               height);
    }
    job.End();
  }
}

}  // namespace worksheet
