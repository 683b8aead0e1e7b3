#include "catalogue/check/FindingsSpool.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>

#include "catalogue/check/FindingsReport.h"

namespace catalogue {
namespace {

constexpr qsizetype kSpillBytes = 1 << 16;
constexpr QDataStream::Version kVersion = QDataStream::Qt_6_0;

void Write(QDataStream& out, const Finding& f) {
  out << f.file << f.line << qint64(f.firstColumn) << qint64(f.lastColumn) << qint32(f.kind) << f.value << f.message
      << f.losesData;
}

bool Read(QDataStream& in, Finding* f) {
  qint64 first = 0, last = 0;
  qint32 kind = 0;
  in >> f->file >> f->line >> first >> last >> kind >> f->value >> f->message >> f->losesData;
  f->firstColumn = static_cast<qsizetype>(first);
  f->lastColumn = static_cast<qsizetype>(last);
  f->kind = FindingKind(kind);
  return in.status() == QDataStream::Ok && kind >= 0 && kind < kFindingKindCount;
}

// Adds the findings in the first `bytes` of `device` to `report`; false when one could
// not be read back.
bool Replay(QIODevice& device, qint64 bytes, FindingsReport& report) {
  QDataStream in(&device);
  in.setVersion(kVersion);
  Finding f;
  while (device.pos() < bytes) {
    if (!Read(in, &f)) return false;
    report.Add(f);
  }
  return true;
}

}  // namespace

FindingsSpool::FindingsSpool() : file_(QDir::temp().filePath(QStringLiteral("tevra-verificacao-XXXXXX"))) {}

FindingsSpool::~FindingsSpool() = default;

void FindingsSpool::Add(const Finding& finding) {
  {
    QBuffer buffer(&rows_);
    buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    QDataStream out(&buffer);
    out.setVersion(kVersion);
    Write(out, finding);
  }
  ++count_;
  if (rows_.size() >= kSpillBytes) Spill();
}

void FindingsSpool::Spill() {
  if (!spilling_) return;
  if ((!file_.isOpen() && !file_.open()) || file_.write(rows_) != rows_.size() || !file_.flush()) {
    // The file keeps what was written to it before; the rest stays here from now on.
    spilling_ = false;
    return;
  }
  spilled_ += rows_.size();
  rows_.clear();
}

bool FindingsSpool::SaveAs(const QString& path, const CheckSummary* summary, QString* error) const {
  FindingsReport report;
  if (!report.Open(path, error)) return false;
  if (spilled_ > 0) {
    // Only the bytes written whole: a write that failed may have left a part after them.
    QFile spilled(file_.fileName());
    if (!spilled.open(QIODevice::ReadOnly) || !Replay(spilled, spilled_, report)) {
      if (error) *error = QStringLiteral("não foi possível ler %1 (%2)").arg(spilled.fileName(), spilled.errorString());
      return false;
    }
  }
  QBuffer rest;
  rest.setData(rows_);
  rest.open(QIODevice::ReadOnly);
  if (!Replay(rest, rows_.size(), report)) {
    if (error) *error = QStringLiteral("as ocorrências guardadas não puderam ser lidas");
    return false;
  }
  return report.Close(summary, error);
}

}  // namespace catalogue
