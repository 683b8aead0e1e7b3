#pragma once
// Writes a report as CSV in the form a spreadsheet set to pt-BR opens with a double click:
// UTF-8 with a byte-order mark (so LibreOffice Calc and Excel pick the encoding by
// themselves), a header row, ";" between cells (the comma being the decimal mark of the
// amounts), CRLF line ends, a cell quoted when it holds a ";", a quote (doubled), a line
// break or spaces at an end. A cell that a spreadsheet would take for a formula (one that starts with "=", "+",
// "-", "@", a tab or a carriage return and is not a plain number such as "-12,5") gets a
// leading apostrophe. The file is a ReportFile: it replaces only an earlier report with
// the same header (this program's mark), and only once it is complete.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

#include "catalogue/reporting/ReportFile.h"

namespace catalogue {

class CsvWriter {
 public:
  // What a report with `header` begins with: an existing file that begins so may be
  // replaced by it.
  static ReportKind Kind(const QStringList& header);

  // Refuses a target that MayWriteReport refuses; nothing is written then.
  bool Open(const QString& path, const QStringList& header, QString* error = nullptr);
  void AddRow(const QStringList& cells);
  // Rows encoded before with EncodedRow(), as they are.
  void AddEncoded(const QByteArray& rows);
  // Writes what is left and puts the file in its place; false when anything could not
  // be written (the target is then as it was). A writer dropped without Close() leaves
  // the target as it was.
  bool Close(QString* error = nullptr);
  qint64 Rows() const { return rows_; }  // not counting those added encoded

  static QString Cell(const QString& value);
  // One row as it is written: its cells, then CRLF.
  static QByteArray EncodedRow(const QStringList& cells) { return Line(cells); }

 private:
  static QByteArray Line(const QStringList& cells);

  std::unique_ptr<ReportFile> file_;
  QByteArray buffer_;
  qint64 rows_ = 0;
  bool failed_ = false;
};

}  // namespace catalogue
