#include "qt/FontSubstitutes.h"

#include <QFont>
#include <QStringList>
#include <mutex>

#include "vcl/FontNames.h"

namespace qtui {

void installFontSubstitutes() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The first installed face of each list wins. Should none be there, Qt
    // still falls back to any face that covers the script.
    for (const vcl::FontFallback& fallback : vcl::FontFallbacks) {
      QStringList faces;
      for (std::string_view face : fallback.faces)
        if (!face.empty())
          faces << QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
      QFont::insertSubstitutions(
          QString::fromUtf8(fallback.name.data(), static_cast<qsizetype>(fallback.name.size())),
          faces);
    }
  });
}

}  // namespace qtui
