/*
 * Turns what the check and the import learn about files and folders into ForeignFile refusals, and
 * into the advice shown with them. ForeignDocument judges one file by its first bytes, OutOfLayout
 * by its LayoutTally end, and BrandMixUp judges the pair of folders. BarsImport names the kinds
 * that stop an import. WhatToDo and ImportRefusal both sort those kinds into "choose the right
 * folder" and "export again", and give each piece of advice at most once.
 */
#include "catalogue/check/NotAnExport.h"

#include <QDir>
#include <QFileInfo>

#include "catalogue/exports/LineReader.h"
#include "catalogue/exports/SourceFolders.h"
#include "catalogue/pricing/BrFormat.h"

namespace catalogue {
namespace {

const QString kExportAgain =
    QStringLiteral("Exporte os arquivos de novo pelo programa da marca, sem abri-los nem salvá-los em outro programa "
                   "(como uma planilha).");
const QString kRightFolder = QStringLiteral("Escolha a pasta certa da exportação de cada marca.");

// These two kinds are cured by choosing another folder; every other barring kind is cured by
// exporting again.
bool WantsTheRightFolder(FindingKind kind) {
  return kind == FindingKind::MissingFolder || kind == FindingKind::OtherBrand;
}

}  // namespace

// A kind not listed here, such as MissingFile, does not bar the import by itself.
bool BarsImport(FindingKind kind) {
  switch (kind) {
    case FindingKind::MissingFolder:
    case FindingKind::NotAnExport:
    case FindingKind::OtherBrand:
    case FindingKind::Spreadsheet:
    case FindingKind::PdfDocument:
      return true;
    default:
      return false;
  }
}

std::optional<ForeignFile> ForeignDocument(const QString& path, const FileEnds& ends, const ExportLayout& layout) {
  QString what;
  // Spreadsheet covers both Zip and OfficeLegacy; only a PDF changes the kind.
  FindingKind kind = FindingKind::Spreadsheet;
  switch (ends.document) {
    case Document::None:
      return std::nullopt;
    case Document::Pdf:
      kind = FindingKind::PdfDocument;
      what = QStringLiteral("um documento PDF");
      break;
    case Document::Zip:
      what = QStringLiteral("uma planilha (.xlsx) ou outro arquivo compactado");
      break;
    case Document::OfficeLegacy:
      what = QStringLiteral("uma planilha do Excel (.xls) ou outro documento do Office");
      break;
  }
  return ForeignFile{path, kind,
                     QStringLiteral("o arquivo é %1, não o arquivo de texto de %2 da exportação; nenhuma linha dele "
                                    "deve ser importada")
                         .arg(what, layout.what)};
}

std::optional<ForeignFile> OutOfLayout(const QString& path, const LayoutTally::End& end, qint64 lines,
                                       const ExportLayout& layout) {
  // The count is the tally's own misfits, e.g. "300 de 400 linhas". On an out-of-layout end it
  // still includes the last line, since Finish returns before taking a cut line off.
  if (!end.outOfLayout) return std::nullopt;
  return ForeignFile{path, FindingKind::NotAnExport,
                     QStringLiteral("%1 de %2 linhas não têm o leiaute do arquivo de %3: o arquivo não parece ser "
                                    "essa exportação")
                         .arg(FormatCount(end.misfits), FormatCount(lines), layout.what)};
}

std::optional<ForeignFile> BrandMixUp(const QString& cromavel, const QString& nuvarel) {
  // "v_preco.txt" belongs to the Nuvarel export only; the same folder for both brands
  // would import one export twice.
  const QString inCromavel = FileInFolder(cromavel, QStringLiteral("v_preco.txt"));
  const QFileInfo c(cromavel), n(nuvarel);
  // Compares canonical paths, so two spellings of one folder are caught. Both paths must be
  // existing folders, and the Cromavel path must not be empty.
  if (!cromavel.isEmpty() && c.isDir() && n.isDir() && c.canonicalFilePath() == n.canonicalFilePath()) {
    return ForeignFile{cromavel, FindingKind::OtherBrand,
                       QStringLiteral("as pastas da Cromavel e da Nuvarel são a mesma: a importação leria a mesma "
                                      "exportação para as duas marcas")};
  }
  // The same-folder case returns first, so the one mix-up is not also reported as a Nuvarel file
  // in the Cromavel folder.
  if (!IsReadableFile(inCromavel)) return std::nullopt;
  // The folders count as swapped when the Nuvarel folder has no readable v_preco.txt of its own.
  const bool swapped = !IsReadableFile(FileInFolder(nuvarel, QStringLiteral("v_preco.txt")));
  return ForeignFile{inCromavel, FindingKind::OtherBrand,
                     swapped ? QStringLiteral("v_preco.txt é da exportação da Nuvarel e está na pasta da Cromavel, e "
                                              "a pasta da Nuvarel não o tem: as duas pastas parecem trocadas")
                             : QStringLiteral("v_preco.txt é da exportação da Nuvarel e está na pasta da Cromavel: a "
                                              "pasta da Cromavel parece ter a exportação da Nuvarel")};
}

QString WhatToDo(const CheckSummary& summary) {
  bool exportAgain = false, rightFolder = false;
  for (const FileSummary& f : summary.files) {
    for (int k = 0; k < kFindingKindCount; ++k) {
      const auto kind = FindingKind(k);
      if (f.counts[static_cast<size_t>(k)] == 0) continue;
      // A file that is missing where the export should have it: the folder is not the export's.
      if (kind == FindingKind::MissingFile && f.barring > 0) rightFolder = true;
      if (!BarsImport(kind)) continue;
      (WantsTheRightFolder(kind) ? rightFolder : exportAgain) = true;
    }
  }
  QStringList todo;
  // Folder advice comes before export advice, and each is given once however many findings call
  // for it.
  if (rightFolder) todo << kRightFolder;
  if (exportAgain) todo << kExportAgain;
  return todo.join(u' ');
}

QString ImportRefusal(const std::vector<ForeignFile>& files) {
  QStringList said;
  bool exportAgain = false, rightFolder = false;
  for (const ForeignFile& f : files) {
    if (WantsTheRightFolder(f.kind)) {
      rightFolder = true;
      QString why = f.message;
      // A folder message stands alone as a sentence, its first letter capitalized and a period
      // added. A file message is wrapped with the file's native path instead.
      if (!why.isEmpty()) why[0] = why[0].toUpper();
      said << why + u'.';
    } else {
      exportAgain = true;
      said << QStringLiteral("O arquivo %1 não pode ser importado: %2.")
                  .arg(QDir::toNativeSeparators(f.path), f.message);
    }
  }
  if (rightFolder) said << kRightFolder;
  if (exportAgain) said << kExportAgain;
  // Each message and each piece of advice is its own paragraph, separated by a blank line.
  return said.join(QStringLiteral("\n\n"));
}

}  // namespace catalogue
