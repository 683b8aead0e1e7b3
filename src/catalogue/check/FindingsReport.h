#pragma once
// The check's report, as `cromavel check --report` and the window's "Salvar relatório..."
// write it: a row per finding (file, line, columns, kind, value, message), in a workbook
// (.xlsx) or a pt-BR CSV by the file's name; a workbook also gets a sheet with each
// file's lines, rows and findings.
#include <QString>

#include "catalogue/check/CheckFindings.h"
#include "catalogue/reporting/TableReport.h"

namespace catalogue {

inline const QString kCheckReportTitle = QStringLiteral("Verificação das exportações");

// The report's table: its columns, and a finding as its row.
std::vector<SheetColumn> FindingColumns();
SheetRow FindingRow(const Finding& finding);

class FindingsReport {
 public:
  // What an existing file at `path` must be to be replaced by this report.
  static ReportKind KindFor(const QString& path);

  bool Open(const QString& path, QString* error = nullptr);
  void Add(const Finding& finding);
  // `summary` (optional) adds the sheet of files to a workbook. False when the report
  // could not be written; the target is then as it was.
  bool Close(const CheckSummary* summary, QString* error = nullptr);
  qint64 Rows() const { return table_.Rows(); }

 private:
  TableReport table_;
};

}  // namespace catalogue
