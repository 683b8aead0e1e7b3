// `cromavel report [--xlsx ARQUIVO] [--csv ARQUIVO] [--pdf ARQUIVO]`: compares Cromavel.mdb
// with the copy kept before the last import and tells what changed: a short summary on the
// terminal, a spreadsheet (a workbook by part, or a pt-BR CSV row per added, removed or
// changed product, by the name given), and a printable PDF.
#include "Report.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>

#include "CommandLine.h"
#include "catalogue/run/Backup.h"
#include "catalogue/pricing/BrFormat.h"
#include "catalogue/changes/ChangeReport.h"
#include "catalogue/changes/ChangeSheets.h"
#include "catalogue/reporting/ReportFile.h"
#include "reports/ChangesPdf.h"

namespace cli {
namespace {

// Help text for the report command; the rule it states on replacing an existing file is left to
// catalogue::MayWriteReport, called below for each target with its kind.
const char* const kReportHelp =
    "Uso: cromavel report [--xlsx ARQUIVO.xlsx] [--csv ARQUIVO.csv] [--pdf ARQUIVO.pdf]\n"
    "\n"
    "Compara Cromavel.mdb com a cópia guardada antes da última importação\n"
    "(Cromavel.bak) e mostra os produtos incluídos, excluídos, com preço alterado e sem\n"
    "alteração, a variação mediana por linha de produto e os maiores aumentos e\n"
    "reduções. Os produtos são comparados por Tipo, Linha e Codigo.\n"
    "\n"
    "  --xlsx ARQUIVO.xlsx planilha do Excel: resumo, preços alterados, incluídos,\n"
    "                      excluídos e alterações por linha, cada um na sua folha\n"
    "  --csv ARQUIVO.csv   uma linha por produto incluído, excluído ou alterado\n"
    "                      (preço anterior, preço novo, variação em %), para o Excel\n"
    "                      em português (\";\" entre os campos, vírgula decimal)\n"
    "  --pdf ARQUIVO.pdf   relatório para impressão (A4)\n"
    "\n"
    "A planilha segue o nome dado: .xlsx grava a do Excel, outro nome grava o CSV.\n"
    "Um arquivo que já existe só é substituído se for um relatório do mesmo tipo\n"
    "gravado por este programa.\n"
    "\n"
    "Saída: 0 quando o relatório foi feito, 1 quando não, 2 para um erro de uso.\n";

const QString kDatabase = QStringLiteral("Cromavel.mdb");
constexpr int kShown = 5;  // largest changes on the terminal

// FormatBrl turns the cents into reais; a product without a price reads "sem preço" instead.
QString Price(const std::optional<std::int64_t>& cents) {
  return cents ? catalogue::FormatBrl(*cents) : QStringLiteral("sem preço");
}

// One aligned line per change: Linha padded to 4, Codigo to 8, the description cut and padded to
// 30; a change without a percent shows 0 through value_or(0).
void PrintChange(const catalogue::ProductChange& c) {
  Out(QStringLiteral("  %1 %2 %3  %4  %5 -> %6  %7\n")
          .arg(c.tipo, c.linha.toString().leftJustified(4), c.codigo.toString().leftJustified(8),
               c.descricao.toString().left(30).leftJustified(30),
               Price(c.oldCents), Price(c.newCents), catalogue::FormatPercent(c.percent.value_or(0))));
}

// Prints the totals, the overall median, a row per product line, and up to kShown of the increases
// and of the decreases.
void PrintSummary(const catalogue::ChangeReport& r) {
  using catalogue::FormatCount;
  // A median that is absent prints as a dash rather than a number.
  auto percent = [](const std::optional<double>& p) { return p ? catalogue::FormatPercent(*p) : QStringLiteral("—"); };
  Out(QStringLiteral("Catálogo atual: %1 produtos; cópia anterior à última importação: %2 produtos.\n")
          .arg(FormatCount(r.currentRows), FormatCount(r.previousRows)));
  Out(QStringLiteral("Incluídos: %1  Excluídos: %2  Preço alterado: %3  Sem alteração: %4\n")
          .arg(FormatCount(r.added), FormatCount(r.removed), FormatCount(r.changed), FormatCount(r.unchanged)));
  Out(QStringLiteral("Variação mediana dos preços alterados: %1\n").arg(percent(r.medianPercent)));
  // The per-line table, heading included, is left out when the report has no lines.
  if (!r.lines.empty()) {
    Out(QStringLiteral("\nPor linha de produto (preços alterados, mediana, incluídos, excluídos):\n"));
    for (const auto& l : r.lines) {
      Out(QStringLiteral("  %1 %2 %3 %4 %5\n")
              .arg(l.linha.leftJustified(4), FormatCount(l.changed).rightJustified(8),
                   percent(l.medianPercent).rightJustified(10), FormatCount(l.added).rightJustified(8),
                   FormatCount(l.removed).rightJustified(8)));
    }
  }
  // increases and decreases hold indexes into r.changes; only the first kShown of each are
  // printed, so a list of 12 shows 5, and an empty list prints not even its heading.
  for (const auto& [title, list] : {std::pair{QStringLiteral("Maiores aumentos"), &r.increases},
                                    std::pair{QStringLiteral("Maiores reduções"), &r.decreases}}) {
    if (list->empty()) continue;
    Out(QStringLiteral("\n%1:\n").arg(title));
    for (size_t i = 0; i < list->size() && i < kShown; ++i) PrintChange(r.changes[(*list)[i]]);
  }
}

// Qt's own start-up notices (such as a missing XDG_RUNTIME_DIR) are not the tool's.
void Quiet(QtMsgType type, const QMessageLogContext&, const QString& text) {
  // Only critical and fatal messages reach stderr; debug, info and warning messages are dropped.
  if (type == QtCriticalMsg || type == QtFatalMsg) Err(text + u'\n');
}

}  // namespace

// Returns kOk when every requested file was written (or none was requested) and kUsage for bad
// arguments. It returns kFailed when a target is refused, the copy is missing, the comparison
// fails or any file fails to write. With no options it only prints the summary.
int Report(QStringList args, int argc, char** argv) {
  if (WantsHelp(args)) return Out(QString::fromUtf8(kReportHelp)), kOk;
  QString csvPath, xlsxPath, pdfPath;
  // Each option is taken out of args in turn, so anything left afterwards is unknown or stray; a
  // repeated option or one without a value fails TakeOption and is a usage error.
  if (!TakeOption(args, QStringLiteral("--csv"), &csvPath)) {
    return Usage(QStringLiteral("--csv precisa do nome do arquivo"), kReportHelp);
  }
  if (!TakeOption(args, QStringLiteral("--xlsx"), &xlsxPath)) {
    return Usage(QStringLiteral("--xlsx precisa do nome do arquivo"), kReportHelp);
  }
  if (!TakeOption(args, QStringLiteral("--pdf"), &pdfPath)) {
    return Usage(QStringLiteral("--pdf precisa do nome do arquivo"), kReportHelp);
  }
  // Only the first leftover argument is named: as an option when it starts with '-', otherwise as
  // an unexpected argument.
  if (!args.isEmpty()) {
    return Usage(args[0].startsWith(u'-') ? QStringLiteral("opção desconhecida: %1").arg(args[0])
                                          : QStringLiteral("argumento inesperado: %1").arg(args[0]),
                 kReportHelp);
  }
  // Both targets are judged before any work, so a refused one leaves no half of the
  // report behind.
  QString why;
  QStringList sheets;
  // The workbook comes before the CSV, so with both, checks and writes go xlsx then csv;
  // ChangeSheetKind picks each file's kind from its name.
  for (const QString& path : {xlsxPath, csvPath}) {
    if (!path.isEmpty()) sheets << path;
  }
  for (const QString& path : sheets) {
    if (!catalogue::MayWriteReport(path, catalogue::ChangeSheetKind(path), &why)) {
      Err(QStringLiteral("cromavel: %1.\n").arg(why));
      return kFailed;
    }
  }
  // The PDF target is judged too before the comparison, so a refused PDF leaves no spreadsheet
  // behind.
  if (!pdfPath.isEmpty() && !catalogue::MayWriteReport(pdfPath, catalogue::PdfReportKind(), &why)) {
    Err(QStringLiteral("cromavel: %1.\n").arg(why));
    return kFailed;
  }
  // The copy compared against is the backup path derived from Cromavel.mdb; without that file
  // there is nothing to compare, and nothing is written.
  const QString previous = catalogue::BackupPath(kDatabase);
  if (!QFileInfo(previous).isFile()) {
    Err(QStringLiteral("cromavel: não há cópia do catálogo anterior à última importação (%1); "
                       "o relatório compara o catálogo com essa cópia.\n")
            .arg(QFileInfo(previous).fileName()));
    return kFailed;
  }
  catalogue::ChangeReport report;
  // Both catalogues are read into `report`; when this fails no output file has been touched yet.
  if (!catalogue::CompareCatalogues(previous, kDatabase, &report, &why)) {
    Err(QStringLiteral("cromavel: %1.\n").arg(why));
    return kFailed;
  }
  PrintSummary(report);
  int status = kOk;
  // One timestamp for every output, so the spreadsheets and the PDF carry the same time.
  const QDateTime now = QDateTime::currentDateTime();
  // `first` puts one blank line before the first success message only, setting the file notes
  // apart from the summary.
  bool first = true;
  for (const QString& path : sheets) {
    qint64 products = 0;
    if (!catalogue::WriteChangeSheets(report, path, now, &products, &why)) {
      Err(QStringLiteral("cromavel: %1.\n").arg(why));
      // A failed spreadsheet sets the status but does not stop the other spreadsheet or the PDF.
      status = kFailed;
    } else {
      Out(QStringLiteral("%1Planilha gravada em %2 (%3).\n")
              .arg(first ? QStringLiteral("\n") : QString(), path,
                   catalogue::FormatCountOf(products, "produto", "produtos")));
      first = false;
    }
  }
  if (!pdfPath.isEmpty()) {
    // Drawing a PDF needs fonts, hence a GUI application; it never shows a window, so
    // the offscreen platform serves with or without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The quiet handler is installed only while the application is constructed, so its start-up
    // notices are dropped and later messages go to the handler that was there before.
    const QtMessageHandler previous = qInstallMessageHandler(Quiet);
    // Made only here, after every check and the comparison, so a run without --pdf makes no GUI
    // application; argc and argv outlive it, as it is destroyed when this block ends.
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(previous);
    if (!reports::WriteChangesPdf(report, pdfPath, now, &why)) {
      Err(QStringLiteral("cromavel: %1.\n").arg(why));
      status = kFailed;
    } else {
      Out(QStringLiteral("PDF gravado em %1.\n").arg(pdfPath));
    }
  }
  // kFailed when any output failed, even if others were written.
  return status;
}

}  // namespace cli
