#pragma once
// Every finding of a check, kept for the CSV report that the window saves when asked
// ("Salvar relatório..."), without keeping the findings themselves: each one is written
// at once as its row of that CSV to a temporary file, which the report is copied from.
// A broken export of a million lines costs disk, not memory. Where no temporary file
// can be made, the rows stay in memory.
#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

#include "catalogue/check/CheckFindings.h"

namespace catalogue {

class FindingsSpool {
 public:
  FindingsSpool();
  ~FindingsSpool();
  FindingsSpool(const FindingsSpool&) = delete;
  FindingsSpool& operator=(const FindingsSpool&) = delete;

  void Add(const Finding& finding);
  qint64 Count() const { return count_; }

  // Writes the check's CSV report at `path` (the header, then a row per finding, in the
  // order they came), as CsvWriter writes and replaces a report; false with `error` when
  // it could not be written, the target then being as it was.
  bool SaveAs(const QString& path, QString* error = nullptr) const;

 private:
  void Spill();

  QTemporaryFile file_;
  qint64 spilled_ = 0;     // the bytes of rows written to the file, in order
  bool spilling_ = true;   // false once a write failed: the rows stay in `rows_`
  QByteArray rows_;        // the rows after those
  qint64 count_ = 0;
};

}  // namespace catalogue
