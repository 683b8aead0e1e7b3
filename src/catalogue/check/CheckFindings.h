#pragma once
// What the check of the exports finds: the kinds of finding with their Portuguese names,
// one finding (file, line, columns, value, message), and the summary of one file (lines
// read, rows that would be written, each kind with its count and first lines).
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "catalogue/check/ExpectedChanges.h"

namespace catalogue {

enum class FindingKind : int {
  MissingFile,
  EmptyFile,
  ReadError,
  UnusableCatalogue,
  ShortLine,
  ControlBytes,
  RepeatedCode,
  PriceNotNumber,
  PriceZero,
  InvalidDate,
  NoFactor,
  FactorNotNumber,
  RepeatedFactor,
  RefusedField,
  RefusedRow,
  // The file or folder is not what the import expects there.
  MissingFolder,
  NotAnExport,
  LayoutMismatch,
  CutShort,
  OtherBrand,
  // Another program's document saved under an export's name.
  Spreadsheet,
  PdfDocument,
  // The import would change too much of the catalogue.
  LargeChange,
};
inline constexpr int kFindingKindCount = static_cast<int>(FindingKind::LargeChange) + 1;

// "linha curta", "preço zero", ...: the kind as the terminal and the report name it.
QString FindingKindName(FindingKind kind);

struct Finding {
  QString file;           // as shown: the folder as given, then the file name
  qint64 line = 0;        // 1-based; 0 for the file as a whole
  qsizetype firstColumn = 0;  // 0: no columns
  qsizetype lastColumn = 0;   // 0 with a first column: to the end of the line
  FindingKind kind = FindingKind::ShortLine;
  QString value;          // already shortened and escaped (ShownValue)
  QString message;        // Portuguese, for the user
  // True when the shop must look at it before importing: the import would refuse, lose
  // or get data wrong (a cut file, a price with letters, the other brand's export, a
  // large share of the catalogue removed or repriced). False for a finding that only
  // draws attention (a price of zero, an empty product file).
  bool losesData = false;
  // True when no one may import around it: the run cannot put its work file in place (a
  // file that is no export, a folder or file missing, a row the catalogue refused).
  bool bars = false;

  // "1-4", "61-" or "" for the report.
  QString Columns() const;
};

struct FileSummary {
  static constexpr int kFirstLines = 5;
  QString file;
  bool read = false;          // the file's lines were checked (it is not only probed)
  bool writesRows = true;     // its lines become rows ("v_preco.txt" only gives factors)
  qint64 linesRead = 0;
  qint64 rowsWritten = 0;     // rows the import would write from it
  qint64 barring = 0;         // findings in it that no one may import around
  std::array<qint64, kFindingKindCount> counts{};
  std::array<std::vector<qint64>, kFindingKindCount> firstLines;  // at most kFirstLines each
  void Add(const Finding& finding);
  // " (linha 6)", " (linhas 1, 2, 3, 4, 5 ...)" for a kind, or nothing when its
  // findings are about the file as a whole.
  QString FirstLinesText(FindingKind kind) const;
};

struct CheckSummary {
  std::vector<FileSummary> files;
  ExpectedChanges changes;  // against the catalogue as it is now
  qint64 findings = 0;
  qint64 losing = 0;  // findings the shop must look at before importing (losesData)
  // Findings that no one may import around (BarsImport): files that are no export, a
  // folder that is not there; the import would stop on them.
  qint64 barring = 0;
  bool WouldRefuseOrLose() const { return losing > 0; }
  bool CannotImport() const { return barring > 0; }
};

}  // namespace catalogue
