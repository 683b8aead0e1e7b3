#pragma once
// The change report as a printable A4 PDF: a title with the date and both catalogues'
// row counts, the summary table, a histogram of the price changes in percent, the
// largest increases and decreases, and the changes per product line.
#include <QDateTime>
#include <QString>

#include "catalogue/changes/ChangeReport.h"

namespace reports {

// Needs a QGuiApplication. `now` is the date printed as the report's date.
bool WriteChangesPdf(const catalogue::ChangeReport& report, const QString& path, const QDateTime& now,
                     QString* error = nullptr);

}  // namespace reports
