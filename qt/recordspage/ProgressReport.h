// The one-page progress report for a parents' meeting: the pupil's name,
// the period and its figures, the practice bars, the first-try rate and the
// seconds per problem, the map of missed facts and the problems missed most.
// The same drawing goes to a printer or into a PDF.
#pragma once

#include <QString>

#include "records/Progress.h"

class QPagedPaintDevice;

namespace qtui {

struct ReportContent {
  QString name;  // as typed on the page; may be empty
  const records::ProgressPeriod& period;
  const records::ProgressFigures& figures;
  records::Day printed;
};

// Paints the report on one page; false when the device would not start.
bool paintProgressReport(QPagedPaintDevice& device, const ReportContent& content);

}  // namespace qtui
