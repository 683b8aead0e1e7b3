#pragma once
// The change report as a printable A4 PDF: a title with the date and both catalogues'
// row counts, the summary table, a histogram of the price changes in percent, the
// largest increases and decreases, and the changes per product line.
#include <QDateTime>
#include <QString>

#include "catalogue/changes/ChangeReport.h"

namespace reports {

// Needs a QGuiApplication. `now` is the date printed as the report's date. Written as a
// catalogue::ReportFile: an existing file at `path` that is not a PDF, or a name of the
// catalogue's own files, is refused with the reason in `error`, and the file takes its
// name only once it is complete.
bool WriteChangesPdf(const catalogue::ChangeReport& report, const QString& path, const QDateTime& now,
                     QString* error = nullptr);

}  // namespace reports
