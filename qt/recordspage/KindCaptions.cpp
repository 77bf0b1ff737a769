/*
 * Looks up a record's drill kind in KindCaptions to get its caption and line colour. A kind
 * missing from the table falls back to its raw name and dark grey.
 */
#include "qt/recordspage/KindCaptions.h"

#include <algorithm>
#include <iterator>

namespace qtui {
namespace {

// Matches by exact string, and returns null when no entry has this kind.
const KindCaption* find(const std::string& kind) {
  const auto* found = std::find_if(std::begin(KindCaptions), std::end(KindCaptions),
                                   [&](const KindCaption& k) { return kind == k.kind; });
  return found == std::end(KindCaptions) ? nullptr : found;
}

}  // namespace

QString kindCaption(const std::string& kind) {
  const KindCaption* known = find(kind);
  return known ? QString::fromUtf8(known->caption) : QString::fromStdString(kind);
}

QColor kindColour(const std::string& kind) {
  const KindCaption* known = find(kind);
  return known ? QColor(known->colour) : QColor(Qt::darkGray);
}

}  // namespace qtui
