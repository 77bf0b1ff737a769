/*
 * Turns the recorder's fault text into the told text of the first FaultTellings entry whose word
 * appears in it, or a general message when none matches.
 */
#include "qt/recordspage/FaultText.h"

namespace qtui {

QString tellFault(const std::string& what) {
  for (const FaultTelling& telling : FaultTellings)
    if (what.find(telling.found) != std::string::npos) return QString::fromUtf8(telling.told);
  return QString::fromUtf8("記録で問題がありました。");
}

}  // namespace qtui
