// The JPEG files of assets/, built into the program.
#pragma once

#include <span>

namespace app {

struct EmbeddedAsset {
  const char* name;  // file name without ".jpg"
  std::span<const unsigned char> bytes;
};

// Sorted by name.
std::span<const EmbeddedAsset> embeddedAssets();

}  // namespace app
