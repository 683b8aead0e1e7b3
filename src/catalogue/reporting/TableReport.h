#pragma once
// A report as a table, in the form its file name asks for: a workbook for a name ending
// in ".xlsx" (any letter case), else the pt-BR CSV. The main table is the first sheet of
// the workbook and the whole CSV; further sheets (a summary, a table per kind) are only
// in a workbook, where they read better than in a single list.
#include <QString>
#include <memory>
#include <vector>

#include "catalogue/reporting/ReportFile.h"
#include "catalogue/reporting/Sheet.h"

namespace catalogue {

class CsvWriter;
class XlsxWorkbook;

class TableReport {
 public:
  // True for a name that asks for a workbook.
  static bool IsWorkbookName(const QString& path);
  // What may be replaced at `path` by a report titled `title` with `columns` as its table.
  static ReportKind KindFor(const QString& path, const QString& title, const std::vector<SheetColumn>& columns);
  // A cell as the CSV shows it: "12,50" for R$ 12,50, "10,0" for 10 %, "31/01/2024 10:30".
  static QString CsvText(const SheetCell& cell, CellFormat format);

  TableReport();
  ~TableReport();
  TableReport(const TableReport&) = delete;
  TableReport& operator=(const TableReport&) = delete;

  // Starts the report with its main table (`sheet` names its sheet in a workbook; with
  // no name, a workbook has only the sheets added, and the main table is the CSV's alone).
  // Refuses a target that MayWriteReport refuses; nothing is written then.
  bool Open(const QString& path, const QString& title, const QString& sheet, std::vector<SheetColumn> columns,
            QString* error = nullptr);
  bool IsWorkbook() const { return workbook_ != nullptr; }
  // A row of the main table.
  void AddRow(const SheetRow& cells);
  // Another sheet of a workbook, and a row of it; nothing for a CSV (AddSheet gives -1).
  int AddSheet(const QString& name, std::vector<SheetColumn> columns);
  void AddRow(int sheet, const SheetRow& cells);
  // Rows of the main table.
  qint64 Rows() const { return rows_; }
  // Writes what is left and puts the file in its place; false when anything could not be
  // written (the target is then as it was). A report dropped unclosed leaves it as it was.
  bool Close(QString* error = nullptr);

 private:
  std::vector<SheetColumn> columns_;
  std::unique_ptr<CsvWriter> csv_;
  std::unique_ptr<XlsxWorkbook> workbook_;
  int main_ = -1;
  qint64 rows_ = 0;
};

}  // namespace catalogue
