#pragma once
// The change report as a spreadsheet, as `cromavel report --csv/--xlsx` writes it: in a
// pt-BR CSV, a row per added, removed or repriced product; in a workbook (.xlsx), what
// the PDF holds, a sheet per part: the summary with the catalogues' dates, the repriced,
// the added and the removed products, and the changes per product line.
#include <QDateTime>
#include <QString>

#include "catalogue/changes/ChangeReport.h"
#include "catalogue/reporting/TableReport.h"

namespace catalogue {

inline const QString kChangeReportTitle = QStringLiteral("Alterações do catálogo");

// The CSV's table: its columns, and a change as its row.
std::vector<SheetColumn> ChangeColumns();
SheetRow ChangeRow(const ProductChange& change);

// What an existing file at `path` must be to be replaced by this report.
ReportKind ChangeSheetKind(const QString& path);

// Writes `report` at `path`, made at `now`; `products` (optional) gets the number of
// products listed. False with `error` when it could not be written; the target is then
// as it was.
bool WriteChangeSheets(const ChangeReport& report, const QString& path, const QDateTime& now,
                       qint64* products = nullptr, QString* error = nullptr);

}  // namespace catalogue
