// Login cards on the page, as the printer's canvas receives them: eight to a
// page inside the cut lines, each card's words and QR code inside its own
// card, and the QR code's modules drawn exactly as given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/FontNames.h"
#include "vcl/PrinterRecorder.h"
#include "worksheet/LoginCardPage.h"

namespace {

using vcl::TCanvasOp;

// A checkerboard-ish matrix: every module's colour differs from a neighbour's
// somewhere, so a module drawn in the wrong place shows.
worksheet::QrModules pattern(int size) {
  worksheet::QrModules qr{size, std::vector<bool>(static_cast<std::size_t>(size) * size)};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      qr.dark[static_cast<std::size_t>(y) * size + x] = (x * 7 + y * 3 + x * y) % 5 < 2;
  return qr;
}

std::vector<worksheet::LoginCard> cards(int n) {
  std::vector<worksheet::LoginCard> made;
  for (int i = 0; i < n; ++i)
    made.push_back({"pupil" + std::to_string(i), "3-2", "https://drimo.school.example",
                    "12" + std::to_string(10 + i) + "-ACDE-FHJK", pattern(25)});
  return made;
}

struct Box {
  int left, top, right, bottom;
  bool holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The card a point falls in on a page of 4800 × 6800.
Box cardAt(int x, int y) {
  const int width = 4800 / worksheet::CardColumns, height = 6800 / worksheet::CardRows;
  const int left = x / width * width, top = y / height * height;
  return {left, top, left + width, top + height};
}

TEST(LoginCardPage, EightCardsToAPageEachInsideItsCutLines) {
  vcl::TPrinterRecorder recorder;
  vcl::TPrinter printer;
  printer.SetBackend(&recorder);
  worksheet::printLoginCards(printer, cards(9));
  ASSERT_EQ(recorder.endedJobs().size(), 2u);

  for (std::size_t page = 0; page < 2; ++page) {
    const auto& ops = recorder.jobs[page].page.ops;
    std::vector<std::string> names, codes;
    for (const TCanvasOp& op : ops) {
      if (op.kind == TCanvasOp::Kind::TextOut) {
        // Text starts inside a card, clear of its edges.
        const Box card = cardAt(op.x1, op.y1);
        EXPECT_GT(op.x1, card.left) << op.text;
        EXPECT_GT(op.y1, card.top) << op.text;
        EXPECT_LT(op.y1 + op.font.Height(), card.bottom) << op.text;
        EXPECT_GT(op.font.Height(), 0) << op.text;
        if (op.text.rfind("pupil", 0) == 0) names.push_back(op.text);
        if (op.font.Name() == vcl::FontGothic) codes.push_back(op.text);
      }
      if (op.kind == TCanvasOp::Kind::Rectangle) {
        // A QR module's run: black, inside one card.
        EXPECT_EQ(op.brushColor, vcl::clBlack);
        const Box card = cardAt(op.x1, op.y1);
        EXPECT_TRUE(card.holds(op.x2 - 1, op.y2 - 1));
      }
    }
    if (page == 0) {
      EXPECT_EQ(names.size(), 8u);
      EXPECT_EQ(names.front(), "pupil0");
      EXPECT_EQ(codes.front(), "1210-ACDE-FHJK");
    } else {
      EXPECT_EQ(names, std::vector<std::string>{"pupil8"});
    }
    // Cut lines between the columns and between the rows, on every page.
    int across = 0, down = 0;
    for (const TCanvasOp& op : ops)
      if (op.kind == TCanvasOp::Kind::Line) (op.y1 == op.y2 ? across : down)++;
    EXPECT_GT(across, 0);
    EXPECT_GT(down, 0);
  }
  vcl::TPrinterRecorder none;
  printer.SetBackend(&none);
  worksheet::printLoginCards(printer, {});
  EXPECT_TRUE(none.jobs.empty());
}

TEST(LoginCardPage, TheQrModulesAreDrawnAsGiven) {
  vcl::TPrinterRecorder recorder;
  vcl::TPrinter printer;
  printer.SetBackend(&recorder);
  const std::vector<worksheet::LoginCard> one = cards(1);
  worksheet::printLoginCards(printer, one);
  ASSERT_EQ(recorder.jobs.size(), 1u);

  std::vector<Box> dark;
  for (const TCanvasOp& op : recorder.jobs[0].page.ops)
    if (op.kind == TCanvasOp::Kind::Rectangle) dark.push_back({op.x1, op.y1, op.x2, op.y2});
  ASSERT_FALSE(dark.empty());
  // The module's size and the matrix's corner from the runs drawn.
  int left = dark[0].left, top = dark[0].top, module = 1 << 30;
  for (const Box& b : dark) {
    left = std::min(left, b.left);
    top = std::min(top, b.top);
    module = std::min(module, b.bottom - b.top);
  }
  const worksheet::QrModules& qr = one[0].qr;
  // The pattern has a dark module in the first column and the first row.
  for (int y = 0; y < qr.size; ++y)
    for (int x = 0; x < qr.size; ++x) {
      const int cx = left + x * module + module / 2, cy = top + y * module + module / 2;
      const bool drawn =
          std::any_of(dark.begin(), dark.end(), [&](const Box& b) { return b.holds(cx, cy); });
      EXPECT_EQ(drawn, qr.at(x, y)) << x << "," << y;
    }
  // Its quiet zone of four modules stays inside the card, beside the words.
  const Box card = cardAt(left, top);
  EXPECT_GE(left - 4 * module, card.left);
  EXPECT_LE(left + (qr.size + 4) * module, card.right);
  EXPECT_GE(top - 4 * module, card.top);
}

TEST(LoginCardPage, TextShrinksToItsWidth) {
  EXPECT_EQ(worksheet::fittedHeight("abcd", 1000, 100), 100);
  EXPECT_EQ(worksheet::fittedHeight("abcd", 100, 100), 50);    // four half cells
  EXPECT_EQ(worksheet::fittedHeight("たろう", 150, 100), 50);  // three whole cells
  EXPECT_EQ(worksheet::fittedHeight("", 10, 100), 100);
}

}  // namespace
