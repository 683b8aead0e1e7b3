#pragma once
// Every finding of a check, kept for the report that the window saves when asked
// ("Salvar relatório..."), without keeping the findings themselves in memory: each one is
// written at once, in a compact binary form, to a temporary file, which the report is
// made from. A broken export of a million lines costs disk, not memory. Where no
// temporary file can be made, the findings stay in memory in the same form.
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

  // Writes the check's report at `path` (a row per finding, in the order they came), as
  // FindingsReport writes it: a workbook for a name ending in ".xlsx", else the pt-BR
  // CSV; `summary` (optional) adds a workbook's sheet of files. False with `error` when
  // it could not be written, the target then being as it was.
  bool SaveAs(const QString& path, const CheckSummary* summary, QString* error = nullptr) const;

 private:
  void Spill();

  QTemporaryFile file_;
  qint64 spilled_ = 0;     // the bytes of findings written to the file, in order
  bool spilling_ = true;   // false once a write failed: the findings stay in `rows_`
  QByteArray rows_;        // the findings after those
  qint64 count_ = 0;
};

}  // namespace catalogue
