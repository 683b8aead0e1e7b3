#include "catalogue/reporting/Csv.h"

#include <algorithm>

namespace catalogue {
namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF");
// A spreadsheet set to pt-BR takes ";" between cells: the comma is its decimal mark.
constexpr char16_t kSeparator = u';';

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
  const bool quote = v.contains(kSeparator) || v.contains(u'"') || v.contains(u'\n') || v.contains(u'\r') ||
                     v.startsWith(u' ') || v.endsWith(u' ');
  if (!quote) return v;
  v.replace(u'"', QStringLiteral("\"\""));
  return u'"' + v + u'"';
}

QByteArray CsvWriter::Line(const QStringList& cells) {
  QString line;
  for (qsizetype i = 0; i < cells.size(); ++i) {
    if (i > 0) line += kSeparator;
    line += Cell(cells[i]);
  }
  return line.toUtf8() + "\r\n";
}

ReportKind CsvWriter::Kind(const QStringList& header) {
  // Earlier versions separated the same header's cells with commas: their reports are
  // this program's too.
  const QByteArray line = kByteOrderMark + Line(header);
  const QByteArray earlier = kByteOrderMark + header.join(u',').toUtf8() + "\r\n";
  return {QStringLiteral("um relatório CSV do programa com as mesmas colunas"), [line, earlier](QIODevice& existing) {
            const QByteArray start = existing.read(std::max(line.size(), earlier.size()));
            return start.startsWith(line) || start.startsWith(earlier);
          }};
}

bool CsvWriter::Open(const QString& path, const QStringList& header, QString* error) {
  file_ = std::make_unique<ReportFile>(path, Kind(header));
  if (!file_->Open(error)) {
    file_.reset();
    return false;
  }
  buffer_ = kByteOrderMark;
  AddRow(header);
  rows_ = 0;
  failed_ = false;
  return true;
}

void CsvWriter::AddRow(const QStringList& cells) {
  ++rows_;
  AddEncoded(Line(cells));
}

void CsvWriter::AddEncoded(const QByteArray& rows) {
  buffer_ += rows;
  if (file_ && buffer_.size() >= 1 << 16) {
    failed_ = failed_ || file_->Device().write(buffer_) != buffer_.size();
    buffer_.clear();
  }
}

bool CsvWriter::Close(QString* error) {
  if (!file_) return !failed_;
  failed_ = failed_ || file_->Device().write(buffer_) != buffer_.size();
  buffer_.clear();
  const std::unique_ptr<ReportFile> file = std::move(file_);
  if (failed_) {
    if (error) *error = QStringLiteral("não foi possível gravar %1 (%2)").arg(file->Path(), file->Device().errorString());
    file->Discard();
    return false;
  }
  failed_ = !file->Commit(error);
  return !failed_;
}

}  // namespace catalogue
