#include "catalogue/check/FindingsSpool.h"

#include <QDir>
#include <algorithm>

#include "catalogue/reporting/Csv.h"

namespace catalogue {
namespace {
constexpr qsizetype kSpillBytes = 1 << 16;
}  // namespace

FindingsSpool::FindingsSpool() : file_(QDir::temp().filePath(QStringLiteral("tevra-verificacao-XXXXXX.csv"))) {}

FindingsSpool::~FindingsSpool() = default;

void FindingsSpool::Add(const Finding& finding) {
  rows_ += CsvWriter::EncodedRow(FindingCsvRow(finding));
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

bool FindingsSpool::SaveAs(const QString& path, QString* error) const {
  CsvWriter csv;
  if (!csv.Open(path, FindingCsvHeader(), error)) return false;
  if (spilled_ > 0) {
    QFile spilled(file_.fileName());
    if (!spilled.open(QIODevice::ReadOnly)) {
      if (error) *error = QStringLiteral("não foi possível ler %1 (%2)").arg(spilled.fileName(), spilled.errorString());
      return false;
    }
    for (qint64 left = spilled_; left > 0;) {
      const QByteArray block = spilled.read(std::min<qint64>(left, 1 << 20));
      if (block.isEmpty()) {
        if (error) *error = QStringLiteral("não foi possível ler %1 (%2)").arg(spilled.fileName(), spilled.errorString());
        return false;
      }
      csv.AddEncoded(block);
      left -= block.size();
    }
  }
  csv.AddEncoded(rows_);
  return csv.Close(error);
}

}  // namespace catalogue
