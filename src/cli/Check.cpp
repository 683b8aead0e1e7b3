// `cromavel check [PASTA_CROMAVEL PASTA_NUVAREL] [--report ARQUIVO.csv]`: reads and prices
// both exports as the import would, writes nothing to the catalogue, and lists what the
// import would refuse, lose or quietly change, file by file, optionally as CSV.
#include "Check.h"

#include "CommandLine.h"
#include "TerminalView.h"
#include "catalogue/pricing/BrFormat.h"
#include "catalogue/reporting/Csv.h"
#include "catalogue/check/ExportCheck.h"
#include "catalogue/exports/SourceFolders.h"
#include "host/core/PrivateProfile.h"

namespace cli {
namespace {

const char* const kCheckHelp =
    "Uso: cromavel check [PASTA_CROMAVEL PASTA_NUVAREL] [--report ARQUIVO.csv]\n"
    "\n"
    "Lê as exportações da Cromavel e da Nuvarel como a importação faria, calcula os\n"
    "preços e confere cada registro com as tabelas de Cromavel.mdb, sem alterar nada.\n"
    "Mostra, por arquivo, as linhas lidas, os registros que seriam gravados e cada tipo\n"
    "de ocorrência com as primeiras linhas em que aparece. Sem pastas, usa as gravadas\n"
    "em Tevra.ini (seção Tintas).\n"
    "\n"
    "  --report ARQUIVO.csv   grava uma linha por ocorrência (arquivo, linha, colunas,\n"
    "                         tipo, valor, mensagem), em UTF-8 separado por vírgulas\n"
    "\n"
    "Saída: 0 quando nada seria recusado nem perdido, 1 quando algo seria (ou a\n"
    "verificação não pôde ser feita), 2 para um erro de uso. Linhas curtas, preços zero,\n"
    "linhas de produto sem fator, arquivos vazios, caracteres de controle e códigos\n"
    "repetidos são mostrados, mas sozinhos não mudam a saída.\n";

const QString kDatabase = QStringLiteral("Cromavel.mdb");

QString Count(qint64 n, const char* one, const char* many) {
  return catalogue::FormatCount(n) + u' ' + QString::fromUtf8(n == 1 ? one : many);
}

QString LineList(const std::vector<qint64>& lines, qint64 count) {
  if (lines.empty()) return {};
  QStringList numbers;
  for (const qint64 n : lines) numbers << QString::number(n);
  return QStringLiteral(" (%1 %2%3)")
      .arg(lines.size() == 1 && count == 1 ? QStringLiteral("linha") : QStringLiteral("linhas"),
           numbers.join(QStringLiteral(", ")),
           count > static_cast<qint64>(lines.size()) ? QStringLiteral(" ...") : QString());
}

void PrintSummary(const catalogue::CheckSummary& summary) {
  for (const catalogue::FileSummary& f : summary.files) {
    QString head = f.file + u':';
    if (f.read) head += u' ' + Count(f.linesRead, "linha lida", "linhas lidas");
    if (f.read && f.writesRows) {
      head += QStringLiteral(", ") + Count(f.rowsWritten, "registro seria gravado", "registros seriam gravados");
    }
    bool any = false;
    QString kinds;
    for (int k = 0; k < catalogue::kFindingKindCount; ++k) {
      const qint64 n = f.counts[static_cast<size_t>(k)];
      if (n == 0) continue;
      any = true;
      kinds += QStringLiteral("  %1: %2%3\n")
                   .arg(catalogue::FindingKindName(catalogue::FindingKind(k)), catalogue::FormatCount(n),
                        LineList(f.firstLines[static_cast<size_t>(k)], n));
    }
    if (!f.read && !any) continue;
    Out(head + u'\n' + kinds);
  }
  if (summary.findings == 0) {
    Out(QStringLiteral("Nenhuma ocorrência: nada seria recusado nem perdido.\n"));
  } else if (!summary.WouldRefuseOrLose()) {
    Out(QStringLiteral("%1; nada seria recusado nem perdido.\n")
            .arg(Count(summary.findings, "ocorrência", "ocorrências")));
  } else {
    Out(QStringLiteral("%1; em %2 a importação recusaria ou perderia dados.\n")
            .arg(Count(summary.findings, "ocorrência", "ocorrências"), catalogue::FormatCount(summary.losing)));
  }
}

}  // namespace

int Check(QStringList args) {
  if (WantsHelp(args)) return Out(QString::fromUtf8(kCheckHelp)), kOk;
  QString csvPath;
  if (!TakeOption(args, QStringLiteral("--report"), &csvPath)) {
    return Usage(QStringLiteral("--report precisa do nome do arquivo CSV"), kCheckHelp);
  }
  for (const QString& a : args) {
    if (a.startsWith(u'-') && a.size() > 1) return Usage(QStringLiteral("opção desconhecida: %1").arg(a), kCheckHelp);
  }
  if (args.size() != 0 && args.size() != 2)
    return Usage(QStringLiteral("informe as duas pastas, ou nenhuma"), kCheckHelp);
  catalogue::SourceFolders folders;
  if (args.isEmpty()) {
    host::PrivateProfile settings;
    folders = catalogue::ReadSourceFolders(settings);
  } else {
    if (args[0].isEmpty() || args[1].isEmpty()) return Usage(QStringLiteral("pasta vazia"), kCheckHelp);
    folders = {AsFolder(args[0]), AsFolder(args[1])};
  }

  catalogue::CsvWriter csv;
  QString why;
  if (!csvPath.isEmpty() && !csv.Open(csvPath, catalogue::FindingCsvHeader(), &why)) {
    Err(QStringLiteral("cromavel: %1.\n").arg(why));
    return kFailed;
  }
  catalogue::CheckSummary summary;
  bool ran = false;
  {
    TerminalView view(folders.cromavel, folders.nuvarel, InteractiveStderr());
    catalogue::ExportCheck check(kDatabase, &view);
    if (!csvPath.isEmpty())
      check.SetSink([&](const catalogue::Finding& f) { csv.AddRow(catalogue::FindingCsvRow(f)); });
    ran = check.Run(folders.cromavel, folders.nuvarel, &summary, &why);
  }
  if (!ran) {
    // The writer is dropped unclosed: a report of a check that did not run replaces nothing.
    Err(QStringLiteral("cromavel: não foi possível verificar as exportações: %1.\n").arg(why));
    return kFailed;
  }
  PrintSummary(summary);
  if (!csvPath.isEmpty()) {
    if (!csv.Close(&why)) {
      Err(QStringLiteral("cromavel: %1.\n").arg(why));
      return kFailed;
    }
    Out(QStringLiteral("Relatório gravado em %1 (%2).\n").arg(csvPath, Count(csv.Rows(), "ocorrência", "ocorrências")));
  }
  return summary.WouldRefuseOrLose() ? kFailed : kOk;
}

}  // namespace cli
