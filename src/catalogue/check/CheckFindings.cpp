/*
 * Names each finding kind in Portuguese, shows a finding's columns, and keeps a file's tally per
 * kind. Add counts each finding, and each one that bars the import, and keeps up to kFirstLines
 * line numbers per kind; FirstLinesText then shows them for the report.
 */
#include "catalogue/check/CheckFindings.h"

namespace catalogue {

// Each enumerator has its case; a value outside the enum falls through to an empty name.
QString FindingKindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::MissingFile:
      return QStringLiteral("arquivo ausente");
    case FindingKind::EmptyFile:
      return QStringLiteral("arquivo vazio");
    case FindingKind::ReadError:
      return QStringLiteral("erro de leitura");
    case FindingKind::UnusableCatalogue:
      return QStringLiteral("catálogo inutilizável");
    case FindingKind::ShortLine:
      return QStringLiteral("linha curta");
    case FindingKind::ControlBytes:
      return QStringLiteral("caractere de controle");
    case FindingKind::RepeatedCode:
      return QStringLiteral("código repetido");
    case FindingKind::PriceNotNumber:
      return QStringLiteral("preço não numérico");
    case FindingKind::PriceZero:
      return QStringLiteral("preço zero");
    case FindingKind::InvalidDate:
      return QStringLiteral("data inválida");
    case FindingKind::NoFactor:
      return QStringLiteral("linha sem fator");
    case FindingKind::FactorNotNumber:
      return QStringLiteral("fator não numérico");
    case FindingKind::RepeatedFactor:
      return QStringLiteral("fator repetido");
    case FindingKind::RefusedField:
      return QStringLiteral("campo recusado");
    case FindingKind::RefusedRow:
      return QStringLiteral("registro recusado");
    case FindingKind::MissingFolder:
      return QStringLiteral("pasta inexistente");
    case FindingKind::NotAnExport:
      return QStringLiteral("não é uma exportação");
    case FindingKind::LayoutMismatch:
      return QStringLiteral("linha fora do leiaute");
    case FindingKind::CutShort:
      return QStringLiteral("arquivo cortado");
    case FindingKind::OtherBrand:
      return QStringLiteral("exportação da outra marca");
    case FindingKind::Spreadsheet:
      return QStringLiteral("planilha");
    case FindingKind::PdfDocument:
      return QStringLiteral("documento PDF");
    case FindingKind::LargeChange:
      return QStringLiteral("mudança grande no catálogo");
  }
  return {};
}

// Without a first column there is no text; a last column of 0 means to the end of the line: (61,
// 0) gives "61-", (1, 4) gives "1-4".
QString Finding::Columns() const {
  if (firstColumn <= 0) return {};
  return lastColumn > 0 ? QStringLiteral("%1-%2").arg(firstColumn).arg(lastColumn)
                        : QStringLiteral("%1-").arg(firstColumn);
}

void FileSummary::Add(const Finding& finding) {
  // The kind's underlying number indexes counts and firstLines, which both hold kFindingKindCount
  // entries.
  const auto k = static_cast<size_t>(finding.kind);
  ++counts[k];
  if (finding.bars) ++barring;
  if (finding.line > 0 && firstLines[k].size() < kFirstLines) firstLines[k].push_back(finding.line);
}

QString FileSummary::FirstLinesText(FindingKind kind) const {
  const auto k = static_cast<size_t>(kind);
  const std::vector<qint64>& lines = firstLines[k];
  if (lines.empty()) return {};
  QStringList numbers;
  for (const qint64 n : lines) numbers << QString::number(n);
  return QStringLiteral(" (%1 %2%3)")
      .arg(lines.size() == 1 && counts[k] == 1 ? QStringLiteral("linha") : QStringLiteral("linhas"),
           numbers.join(QStringLiteral(", ")),
           counts[k] > static_cast<qint64>(lines.size()) ? QStringLiteral(" ...") : QString());
}

}  // namespace catalogue
