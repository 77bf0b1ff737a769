// Login cards on paper: eight to a page in two columns, with dashed lines to
// cut along. A card carries the pupil's name and class, the QR code a tablet's
// camera reads, the code to type in large fixed-width letters, and the
// school's address. Drawn through the printer's canvas like every sheet, so
// a printer, a PDF file and a test's recorder get the same operations.
#pragma once

#include <string>
#include <vector>

#include "vcl/Printers.h"

namespace worksheet {

// A QR code's modules, row by row from the top, true for dark; square.
struct QrModules {
  int size = 0;
  std::vector<bool> dark;
  bool at(int x, int y) const { return dark[static_cast<std::size_t>(y) * size + x]; }
};

struct LoginCard {
  std::string pupil;
  std::string className;
  std::string address;  // the school's page, as a person types it
  std::string code;     // "1234-ABCD-EFGH"
  QrModules qr;         // the address with the code, for the camera
};

inline constexpr int CardColumns = 2;
inline constexpr int CardRows = 4;
inline constexpr int CardsPerPage = CardColumns * CardRows;
inline constexpr const char* LoginCardsTitle = "ログインカード";

// One job (one page) per eight cards, in order; nothing for no cards. A job
// that fails half-way is dropped and the error goes on to the caller.
void printLoginCards(vcl::TPrinter& printer, const std::vector<LoginCard>& cards);

// The text height at which text fits width, from height down: wide
// characters count as a whole cell, ASCII as half of one.
int fittedHeight(const std::string& text, int width, int height);

}  // namespace worksheet
