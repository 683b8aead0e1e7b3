/*
 * Turns check findings into the rows of a TableReport: FindingColumns names six columns and
 * FindingRow fills one row per finding, leaving the line, columns and value cells blank when a
 * finding has none. A FindingsReport is used in order: Open names the target and the first sheet,
 * Add writes one row per finding, and Close finishes the file. For a workbook only, Close first
 * adds a second sheet with a row per file of the summary.
 */
#include "catalogue/check/FindingsReport.h"

namespace catalogue {

std::vector<SheetColumn> FindingColumns() {
  return {{QStringLiteral("Arquivo"), QStringLiteral("arquivo"), CellFormat::Text},
          {QStringLiteral("Linha"), QStringLiteral("linha"), CellFormat::Whole},
          {QStringLiteral("Colunas"), QStringLiteral("colunas"), CellFormat::Text},
          {QStringLiteral("Tipo"), QStringLiteral("tipo"), CellFormat::Text},
          {QStringLiteral("Valor"), QStringLiteral("valor"), CellFormat::Text},
          {QStringLiteral("Mensagem"), QStringLiteral("mensagem"), CellFormat::Text}};
}

SheetRow FindingRow(const Finding& f) {
  // A line of 0 or less means the finding belongs to no line, so the cell stays empty rather than
  // showing 0.
  return {f.file,
          f.line > 0 ? SheetCell::Number(static_cast<double>(f.line)) : SheetCell(),
          f.Columns().isEmpty() ? SheetCell() : SheetCell(f.Columns()),
          FindingKindName(f.kind),
          f.value.isEmpty() ? SheetCell() : SheetCell(f.value),
          f.message};
}

ReportKind FindingsReport::KindFor(const QString& path) {
  return TableReport::KindFor(path, kCheckReportTitle, FindingColumns());
}

bool FindingsReport::Open(const QString& path, QString* error) {
  return table_.Open(path, kCheckReportTitle, QStringLiteral("Ocorrências"), FindingColumns(), error);
}

void FindingsReport::Add(const Finding& finding) { table_.AddRow(FindingRow(finding)); }

bool FindingsReport::Close(const CheckSummary* summary, QString* error) {
  if (summary && table_.IsWorkbook()) {
    // The returned value identifies the new sheet; the per-file rows below are added to it through
    // this value.
    const int files = table_.AddSheet(QStringLiteral("Arquivos"),
                                      {{QStringLiteral("Arquivo"), {}, CellFormat::Text},
                                       {QStringLiteral("Linhas lidas"), {}, CellFormat::Count},
                                       {QStringLiteral("Registros que seriam gravados"), {}, CellFormat::Count},
                                       {QStringLiteral("Ocorrências"), {}, CellFormat::Count},
                                       {QStringLiteral("Tipos"), {}, CellFormat::Text}});
    for (const FileSummary& f : summary->files) {
      qint64 findings = 0;
      QStringList kinds;
      // Sums the counts of every kind and lists each nonzero one, so counts of 3 and 1 give 4
      // findings and "name: 3; name: 1".
      for (int k = 0; k < kFindingKindCount; ++k) {
        const qint64 n = f.counts[static_cast<size_t>(k)];
        if (n == 0) continue;
        findings += n;
        kinds << QStringLiteral("%1: %2").arg(FindingKindName(FindingKind(k))).arg(n);
      }
      // A file left unread with no findings gets no row. An unread file that has findings still
      // gets one, with its line and row cells left empty.
      if (!f.read && findings == 0) continue;
      // A rows count is shown only for a file that was read and that writes rows.
      table_.AddRow(files, {f.file, f.read ? SheetCell::Number(double(f.linesRead)) : SheetCell(),
                            f.read && f.writesRows ? SheetCell::Number(double(f.rowsWritten)) : SheetCell(),
                            SheetCell::Number(double(findings)), kinds.join(QStringLiteral("; "))});
    }
  }
  return table_.Close(error);
}

}  // namespace catalogue
