/*
 * Writes a report's table either as an .xlsx workbook through XlsxWorkbook or as a pt-BR CSV
 * through CsvWriter, chosen by the ending of the file name. Open picks one writer, and every row
 * then goes only to that one. For the CSV, each typed cell is turned into text here by CsvText,
 * using the cell's own format over its column's; a workbook gets the typed cells as they are.
 * Close hands the file over once and must follow a successful Open.
 */
#include "catalogue/reporting/TableReport.h"

#include <cmath>

#include "catalogue/pricing/BrFormat.h"
#include "catalogue/reporting/Csv.h"
#include "catalogue/reporting/XlsxWorkbook.h"

namespace catalogue {
namespace {

// The CSV's header line is the columns' csvName values in order, and the same list is what
// CsvWriter::Kind is given to recognise an earlier CSV of this table.
QStringList CsvHeader(const std::vector<SheetColumn>& columns) {
  QStringList names;
  for (const SheetColumn& c : columns) names << c.csvName;
  return names;
}

}  // namespace

bool TableReport::IsWorkbookName(const QString& path) {
  return path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
}

ReportKind TableReport::KindFor(const QString& path, const QString& title, const std::vector<SheetColumn>& columns) {
  return IsWorkbookName(path) ? XlsxWorkbook::Kind(title) : CsvWriter::Kind(CsvHeader(columns));
}

QString TableReport::CsvText(const SheetCell& cell, CellFormat format) {
  switch (cell.kind) {
    case SheetCell::Kind::Empty:
      return {};
    case SheetCell::Kind::Text:
      return cell.text;
    case SheetCell::Kind::DateTime:
      return cell.dateTime.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case SheetCell::Kind::Number:
      break;
  }
  // Only a Number cell reaches this switch; a Text or DateTime format falls to the default. Money
  // rounds to whole cents first, so 12.5 becomes 1250 cents.
  switch (format) {
    case CellFormat::Money:
      return CellAmount(std::llround(cell.number * 100.0));
    case CellFormat::Percent:
      return CellPercent(cell.number);
    case CellFormat::Whole:
    case CellFormat::Count:
      // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
      return QString::number(std::llround(cell.number));
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 prints as "0,3" and 1234.5 as
    // "1234,5".
    default:
      // A number without a format of its own: the decimal comma of a pt-BR reader.
      return QString::number(cell.number, 'g', 15).replace(u'.', u',');
  }
}

TableReport::TableReport() = default;
TableReport::~TableReport() = default;

bool TableReport::Open(const QString& path, const QString& title, const QString& sheet,
                       std::vector<SheetColumn> columns, QString* error) {
  // Both writers are dropped first, so only the one chosen below is live after a second Open.
  csv_.reset();
  workbook_.reset();
  rows_ = 0;
  columns_ = std::move(columns);
  if (IsWorkbookName(path)) {
    workbook_ = std::make_unique<XlsxWorkbook>();
    if (!workbook_->Open(path, title, error)) {
      workbook_.reset();
      return false;
    }
    if (!sheet.isEmpty()) main_ = workbook_->AddSheet(sheet, columns_);
    return true;
  }
  csv_ = std::make_unique<CsvWriter>();
  if (!csv_->Open(path, CsvHeader(columns_), error)) {
    csv_.reset();
    return false;
  }
  return true;
}

void TableReport::AddRow(const SheetRow& cells) {
  // A row is counted even when nothing is written, such as a workbook without a main sheet.
  ++rows_;
  if (workbook_) return workbook_->AddRow(main_, cells);  // nothing without a main sheet
  if (!csv_) return;
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(columns_.size()));
  // Each CSV line has exactly one field per column: missing cells become empty fields, and cells
  // past the last column are dropped.
  for (size_t c = 0; c < columns_.size(); ++c) {
    texts << (c < cells.size() ? CsvText(cells[c], cells[c].format.value_or(columns_[c].format)) : QString());
  }
  csv_->AddRow(texts);
}

int TableReport::AddSheet(const QString& name, std::vector<SheetColumn> columns) {
  return workbook_ ? workbook_->AddSheet(name, std::move(columns)) : -1;
}

void TableReport::AddRow(int sheet, const SheetRow& cells) {
  if (workbook_ && sheet >= 0) workbook_->AddRow(sheet, cells);
}

bool TableReport::Close(QString* error) {
  // The writer is moved out before closing, so a second Close reports the report as not started
  // instead of closing twice.
  if (workbook_) {
    const std::unique_ptr<XlsxWorkbook> workbook = std::move(workbook_);
    return workbook->Close(error);
  }
  if (csv_) {
    const std::unique_ptr<CsvWriter> csv = std::move(csv_);
    return csv->Close(error);
  }
  if (error) *error = QStringLiteral("o relatório não foi começado");
  return false;
}

}  // namespace catalogue
