#pragma once
// Writes a report as an Excel workbook (.xlsx) with libxlsxwriter, the form a shop opens
// with a double click: one sheet per table, typed cells (numbers as numbers, amounts in
// reais with the R$ format, percentages, dates as dates), a bold header row that stays in
// view when scrolling and carries the filter buttons, and columns as wide as their text.
// A sheet that reaches the format's limit of rows goes on in a sheet of the same name
// followed by " (2)", " (3)"... The rows are streamed to disk, not kept in memory. The
// workbook carries this program as its author, which marks it as this program's report:
// it is a ReportFile that replaces only such a workbook with the same title (one that
// was saved again by a spreadsheet program names another last author and is kept).
#include <QString>
#include <QTemporaryFile>
#include <memory>
#include <vector>

#include "catalogue/reporting/ReportFile.h"
#include "catalogue/reporting/Sheet.h"

namespace catalogue {

class XlsxWorkbook {
 public:
  // A workbook that this program wrote with the title `title`.
  static ReportKind Kind(const QString& title);

  XlsxWorkbook();
  ~XlsxWorkbook();
  XlsxWorkbook(const XlsxWorkbook&) = delete;
  XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

  // Refuses a target that MayWriteReport refuses with Kind(title); nothing is written then.
  bool Open(const QString& path, const QString& title, QString* error = nullptr);
  // Adds a sheet with its header row; returns its number for AddRow.
  int AddSheet(const QString& name, std::vector<SheetColumn> columns);
  // Adds a row to sheet `sheet`; the cells follow its columns.
  void AddRow(int sheet, const SheetRow& cells);
  // Rows added to `sheet`, its header not counted.
  qint64 Rows(int sheet) const;
  // Finishes the workbook and puts it in its place; false when anything could not be
  // written (the target is then as it was). A workbook dropped without Close() leaves
  // the target as it was.
  bool Close(QString* error = nullptr);

 private:
  struct Sheet;
  struct Book;
  bool StartPart(Sheet& sheet);
  void FinishPart(Sheet& sheet);

  std::unique_ptr<ReportFile> file_;
  std::unique_ptr<QTemporaryFile> work_;  // where the library writes the workbook
  std::unique_ptr<Book> book_;
  std::vector<std::unique_ptr<Sheet>> sheets_;
};

}  // namespace catalogue
