#pragma once
// Writes a report as CSV for a spreadsheet: UTF-8 with a byte-order mark (so LibreOffice
// Calc and Excel pick the encoding by themselves), a header row, comma separated, CRLF
// line ends, a cell quoted when it holds a comma, a quote, a line break or spaces at an
// end. A cell that a spreadsheet would take for a formula (one that starts with "=", "+",
// "-", "@", a tab or a carriage return and is not a plain number such as "-12,5") gets a
// leading apostrophe.
#include <QFile>
#include <QString>
#include <QStringList>

namespace catalogue {

class CsvWriter {
 public:
  bool Open(const QString& path, const QStringList& header, QString* error = nullptr);
  void AddRow(const QStringList& cells);
  // Flushes and closes; false when anything could not be written.
  bool Close(QString* error = nullptr);
  qint64 Rows() const { return rows_; }

  static QString Cell(const QString& value);

 private:
  QFile file_;
  QByteArray buffer_;
  qint64 rows_ = 0;
  bool failed_ = false;
};

}  // namespace catalogue
