/*
 * Gives the progress view a row maximum, estimated by the reader at row 1 and again every 1,024
 * rows.
 */
#include "catalogue/run/ImportView.h"

#include <algorithm>
#include <limits>

#include "catalogue/exports/LineReader.h"

namespace catalogue {

void TellExpectedRows(ImportView& view, const LineReader& reader, qint64 row) {
  // Only row 1 and multiples of 1024 pass, for example 1024 and 2048.
  if (row != 1 && (row & 1023) != 0) return;
  const qint64 rows = reader.EstimatedLines(row);
  if (rows <= 0) return;
  view.SetExpectedRows(static_cast<int>(std::min<qint64>(rows, std::numeric_limits<int>::max())));
}

}  // namespace catalogue
