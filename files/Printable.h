// A name from outside (a file, a printer queue) as it can be shown on one
// line of a terminal or a message: control characters, which could end the
// line or steer the terminal, are written as \xNN; everything else is kept.
#pragma once

#include <string>
#include <string_view>

namespace files {

std::string printable(std::string_view text);

}  // namespace files
