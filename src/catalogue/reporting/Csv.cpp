#include "catalogue/reporting/Csv.h"

namespace catalogue {
namespace {

// Digits with an optional sign and an optional decimal part ("-12,5", "+3", "0.25"): a
// spreadsheet reads such a cell as the number it shows, nothing more.
bool IsPlainNumber(const QString& v) {
  qsizetype i = (v.startsWith(u'-') || v.startsWith(u'+')) ? 1 : 0;
  const qsizetype wholeStart = i;
  while (i < v.size() && v[i] >= u'0' && v[i] <= u'9') ++i;
  if (i == wholeStart) return false;
  if (i == v.size()) return true;
  if (v[i] != u',' && v[i] != u'.') return false;
  const qsizetype fractionStart = ++i;
  while (i < v.size() && v[i] >= u'0' && v[i] <= u'9') ++i;
  return i > fractionStart && i == v.size();
}

// A cell that starts like a formula: "-1+cmd|' /C calc'!A0" is evaluated as one although
// a digit follows the sign.
bool LooksLikeFormula(const QString& v) {
  if (v.isEmpty()) return false;
  const QChar c = v.front();
  const bool formulaStart = c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
  return formulaStart && !IsPlainNumber(v);
}

}  // namespace

QString CsvWriter::Cell(const QString& value) {
  QString v = LooksLikeFormula(value) ? u'\'' + value : value;
  const bool quote = v.contains(u',') || v.contains(u'"') || v.contains(u'\n') || v.contains(u'\r') ||
                     v.startsWith(u' ') || v.endsWith(u' ');
  if (!quote) return v;
  v.replace(u'"', QStringLiteral("\"\""));
  return u'"' + v + u'"';
}

bool CsvWriter::Open(const QString& path, const QStringList& header, QString* error) {
  file_.setFileName(path);
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    if (error) *error = QStringLiteral("não foi possível gravar %1 (%2)").arg(path, file_.errorString());
    return false;
  }
  buffer_ = QByteArray("\xEF\xBB\xBF");
  AddRow(header);
  rows_ = 0;
  return true;
}

void CsvWriter::AddRow(const QStringList& cells) {
  QString line;
  for (qsizetype i = 0; i < cells.size(); ++i) {
    if (i > 0) line += u',';
    line += Cell(cells[i]);
  }
  buffer_ += line.toUtf8();
  buffer_ += "\r\n";
  ++rows_;
  if (buffer_.size() >= 1 << 16) {
    failed_ = failed_ || file_.write(buffer_) != buffer_.size();
    buffer_.clear();
  }
}

bool CsvWriter::Close(QString* error) {
  if (!file_.isOpen()) return !failed_;
  failed_ = failed_ || file_.write(buffer_) != buffer_.size();
  buffer_.clear();
  failed_ = !file_.flush() || failed_;
  const QString why = file_.errorString();
  file_.close();
  if (failed_ && error) *error = QStringLiteral("não foi possível gravar %1 (%2)").arg(file_.fileName(), why);
  return !failed_;
}

}  // namespace catalogue
