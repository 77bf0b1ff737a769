// A QR code for a card's address, made with libqrencode: byte mode, medium
// error correction (a card survives a crease or a thumb), the smallest
// version that holds the text.
#pragma once

#include <optional>
#include <string>

#include "worksheet/LoginCardPage.h"

namespace command {

// Nothing (and why) for a text too long for any QR code.
std::optional<worksheet::QrModules> qrModules(const std::string& text, std::string& cause);

}  // namespace command
