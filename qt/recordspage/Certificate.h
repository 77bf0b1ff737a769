// A one-page certificate (しょうじょう) a child can hold: the child's name,
// what the record shows was reached (a week of practice in a row, each
// hundred problems right at the first try, facts learnt out of the mistake
// notebook), the day and the program's name, framed as a school's would be.
// The same drawing goes to a printer or into a PDF.
#pragma once

#include <QString>
#include <QStringList>

#include "records/ProgressPeriods.h"

class QPagedPaintDevice;

namespace qtui {

struct CertificateContent {
  QString name;       // may be empty: a line to write it on
  QStringList lines;  // what was reached, at least one
  records::Day day;
};

// Paints the certificate on one page; false when the device would not start.
bool paintCertificate(QPagedPaintDevice& device, const CertificateContent& content);

}  // namespace qtui
