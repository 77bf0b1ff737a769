// The words an event leaves for a screen reader.
#include "vcl/Accessibility.h"

namespace vcl {
namespace {

// More than one event says; the rest were never taken.
constexpr std::size_t KeptPieces = 4;

}  // namespace

void TAnnouncer::Say(std::string_view words) {
  if (words.empty()) return;
  if (pieces_.size() == KeptPieces) pieces_.erase(pieces_.begin());
  pieces_.emplace_back(words);
}

std::string TAnnouncer::Take() {
  std::string message;
  for (const std::string& piece : pieces_) message += (message.empty() ? "" : "、") + piece;
  pieces_.clear();
  return message;
}

}  // namespace vcl
