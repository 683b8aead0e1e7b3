#include "catalogue/check/ExportShape.h"

#include <QFile>
#include <algorithm>

#include "catalogue/exports/ExportLine.h"
#include "catalogue/exports/ReferenceRow.h"
#include "catalogue/exports/ShownValue.h"

namespace catalogue {
namespace {

// A line with this many control bytes below 0x20 (or any NUL) is binary data, not the
// text of an export.
constexpr int kBinaryControlBytes = 4;

bool IsSeparator(char c) { return c == ';' || c == '\t'; }

}  // namespace

const ExportLayout& ProductLayout(bool special) {
  // The long layout ends with the price in 446-453; the short one has its price from 61
  // to the end of the line, some eight characters.
  static const ExportLayout kLong{QStringLiteral("produtos"), 453, 453 / 2, 453 * 2, 453,
                                  {{1, 7}, {53, 8}, {446, 8}}};
  static const ExportLayout kShort{QStringLiteral("produtos especiais"), 69, 61 / 2, 69 * 2, 61,
                                   {{1, 7}, {53, 8}}};
  return special ? kShort : kLong;
}

ExportLayout ReferenceLayout(const ReferenceFile& file) {
  // A code, then a description of up to 50 characters. A line with a code only is an
  // export's own way of writing an empty description, so no length is too short.
  const qsizetype length = file.codeWidth + 50;
  return {file.table == u"Tipos"    ? QStringLiteral("tipos")
          : file.table == u"Linhas" ? QStringLiteral("linhas de produto")
                                    : QStringLiteral("montadoras"),
          length, 0, length * 2, 0, {{1, file.codeWidth + 1}}};
}

const ExportLayout& FactorLayout() {
  // The line code in 2-5, the factor in 22-26.
  static const ExportLayout kFactors{QStringLiteral("fatores de linha"), 26, 13, 26 * 2, 23, {{1, 5}, {22, 5}}};
  return kFactors;
}

ShapeFault LineShape(QByteArrayView line, const ExportLayout& layout) {
  // Lines are text: a look only at the bytes that may be controls.
  int control = 0;
  for (qsizetype i = NextSuspectByte(line); i < line.size(); i = NextSuspectByte(line, i + 1)) {
    const char c = line[i];
    if (c == 0) return ShapeFault::Binary;
    if (c == '\t') return ShapeFault::Separator;  // fixed columns are padded with spaces
    if (static_cast<unsigned char>(c) < 0x20) ++control;
  }
  if (control >= kBinaryControlBytes) return ShapeFault::Binary;
  for (const ColumnRange& r : layout.codeColumns) {
    const QByteArrayView cells = Column(line, r.start, r.length);
    if (std::any_of(cells.begin(), cells.end(), IsSeparator)) return ShapeFault::Separator;
  }
  if (line.size() < layout.shortest) return ShapeFault::FarTooShort;
  if (line.size() > layout.longest) return ShapeFault::FarTooLong;
  return ShapeFault::None;
}

QString ShapeFaultText(ShapeFault fault, qsizetype length, const ExportLayout& layout) {
  switch (fault) {
    case ShapeFault::None:
      return {};
    case ShapeFault::Separator:
      return QStringLiteral("a linha tem separadores de planilha (; ou tabulação) onde o arquivo de %1 tem colunas "
                            "fixas; parece uma planilha salva com o nome da exportação")
          .arg(layout.what);
    case ShapeFault::FarTooShort:
      return QStringLiteral("a linha tem %1 caracteres, muito menos que os %2 de uma linha do arquivo de %3")
          .arg(length)
          .arg(layout.length)
          .arg(layout.what);
    case ShapeFault::FarTooLong:
      return QStringLiteral("a linha tem %1 caracteres, muito mais que os %2 de uma linha do arquivo de %3")
          .arg(length)
          .arg(layout.length)
          .arg(layout.what);
    case ShapeFault::Binary:
      return QStringLiteral("a linha tem bytes binários, que não aparecem em um arquivo de texto de %1")
          .arg(layout.what);
  }
  return {};
}

FileEnds ReadFileEnds(const QString& path) {
  FileEnds ends;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return ends;
  const qint64 size = file.size();
  if (size <= 0) return ends;
  ends.empty = false;
  const QByteArray head = file.read(8);
  if (head.startsWith("%PDF-")) {
    ends.document = Document::Pdf;
  } else if (head.startsWith("PK\x03\x04")) {
    ends.document = Document::Zip;
  } else if (head == QByteArrayView("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
    ends.document = Document::OfficeLegacy;
  }
  if (!file.seek(size - std::min<qint64>(size, 2))) return ends;
  const QByteArray tail = file.read(2);
  ends.endsWithBreak = tail.endsWith('\r') || tail == "\r\n";
  return ends;
}

void LayoutTally::Start(const ExportLayout& layout, const FileEnds& ends) {
  *this = {};
  layout_ = &layout;
  ends_ = ends;
}

ShapeFault LayoutTally::Add(qint64 number, QByteArrayView line) {
  lastNumber_ = number;
  lastLength_ = line.size();
  lastFault_ = LineShape(line, *layout_);
  if (lastFault_ != ShapeFault::None) ++misfits_;
  return lastFault_;
}

LayoutTally::End LayoutTally::Finish(qint64 lines) const {
  End end;
  end.misfits = misfits_;
  end.lastLine = lastNumber_;
  end.lastLength = lastLength_;
  end.lastEndsWithBreak = ends_.endsWithBreak;
  if (!layout_) return end;
  const bool noBreak = !ends_.endsWithBreak;
  const bool lastMisfits = lastNumber_ > 0 && lastFault_ != ShapeFault::None;
  // A short last line is a cut one in a file whose other lines fit; in a file of
  // another layout it is one more line that does not fit.
  const bool othersFit = (misfits_ - (lastMisfits ? 1 : 0)) * 2 <= std::max<qint64>(lines - 1, 0);
  // An empty last line is a record of its own (the import writes an empty row), not a cut.
  const bool cut = lastNumber_ > 0 && lastLength_ > 0 &&
                   (noBreak || (lastLength_ < layout_->lastAtLeast && othersFit));
  const bool cutWasMisfit = cut && lastMisfits && lastFault_ == ShapeFault::FarTooShort;
  end.outOfLayout = lines > 0 && (misfits_ - (cutWasMisfit ? 1 : 0)) * 2 > lines;
  // A file that is not the export at all was not cut from one: what ends it says nothing.
  if (end.outOfLayout) return end;
  end.cut = cut;
  end.cutWasMisfit = cutWasMisfit;
  if (cutWasMisfit) --end.misfits;
  return end;
}

}  // namespace catalogue
