#include "qt/FontSubstitutes.h"

#include <QFont>
#include <QStringList>
#include <mutex>

#include "vcl/FontNames.h"

namespace qtui {

void installFontSubstitutes() {
  static std::once_flag once;
  std::call_once(once, [] {
    // The first installed face of each list wins. BIZ UD and Klee One are the
    // ones we ship with (fonts-morisawa-bizud-gothic, fonts-klee); the rest
    // are common Japanese faces in case those are missing. Should none be
    // there, Qt still falls back to any face that covers the script.
    QFont::insertSubstitutions(QString::fromUtf8(vcl::FontPGothic),
                               {"BIZ UDPGothic", "Noto Sans CJK JP", "IPAPGothic", "IPAexGothic",
                                "VL PGothic", "TakaoPGothic", "Droid Sans Fallback"});
    QFont::insertSubstitutions(QString::fromUtf8(vcl::FontGothic),
                               {"BIZ UDGothic", "Noto Sans Mono CJK JP", "IPAGothic", "VL Gothic",
                                "TakaoGothic", "Droid Sans Fallback"});
    QFont::insertSubstitutions(
        QString::fromUtf8(vcl::FontDigits),
        {"Klee One", "BIZ UDPGothic", "Noto Sans CJK JP", "IPAPGothic", "Droid Sans Fallback"});
  });
}

}  // namespace qtui
