#include "catalogue/reporting/Csv.h"

namespace catalogue {
namespace {

bool LooksLikeFormula(const QString& v) {
  if (v.isEmpty()) return false;
  const QChar c = v.front();
  if (c == u'=' || c == u'@') return true;
  if (c != u'+' && c != u'-') return false;
  // "-12,5" is a number, "-x" or "+A1" is not.
  const QString rest = v.mid(1);
  return rest.isEmpty() || !(rest.front().isDigit() || rest.front() == u',');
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
