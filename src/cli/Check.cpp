// `cromavel check [PASTA_CROMAVEL PASTA_NUVAREL] [--report ARQUIVO.xlsx|.csv]`: reads and
// prices both exports as the import would, writes nothing to the catalogue, and lists what
// the import would refuse, lose or quietly change, file by file, optionally as a
// spreadsheet (a workbook or a pt-BR CSV, by the name given).
#include "Check.h"

#include "CommandLine.h"
#include "TerminalView.h"
#include "catalogue/pricing/BrFormat.h"
#include "catalogue/run/ImportRun.h"
#include "catalogue/run/Texts.h"
#include "catalogue/check/FindingsReport.h"
#include "catalogue/check/NotAnExport.h"
#include "catalogue/exports/SourceFolders.h"
#include "host/core/PrivateProfile.h"

namespace cli {
namespace {

const char* const kCheckHelp =
    "Uso: cromavel check [PASTA_CROMAVEL PASTA_NUVAREL] [--report ARQUIVO.xlsx]\n"
    "\n"
    "Faz a própria importação das exportações da Cromavel e da Nuvarel num arquivo de\n"
    "trabalho na pasta temporária, com as tabelas de Cromavel.mdb, e o descarta no fim,\n"
    "sem alterar nada ao lado do catálogo.\n"
    "Mostra, por arquivo, as linhas lidas, os registros que seriam gravados e cada tipo\n"
    "de ocorrência com as primeiras linhas em que aparece. Sem pastas, usa as gravadas\n"
    "em Tevra.ini (seção Tintas).\n"
    "\n"
    "  --report ARQUIVO.xlsx  grava uma linha por ocorrência (arquivo, linha, colunas,\n"
    "                         tipo, valor, mensagem) numa planilha do Excel, mais uma\n"
    "                         folha com o resumo de cada arquivo; com outro nome (por\n"
    "                         exemplo ARQUIVO.csv), num CSV para o Excel em português\n"
    "                         (campos separados por \";\", vírgula decimal, UTF-8)\n"
    "\n"
    "Também reconhece o que não é uma exportação da marca: um arquivo cortado, linhas\n"
    "fora do leiaute (planilha, PDF, bytes binários), preços com letras, v_preco.txt\n"
    "ausente ou linhas de produto sem fator, a exportação da outra marca e uma pasta\n"
    "que não existe. E compara com o catálogo atual: quantos produtos seriam incluídos,\n"
    "excluídos e teriam o preço alterado, com a variação mediana por marca; alerta\n"
    "quando mais de 10 % dos produtos seriam excluídos ou a variação mediana de uma\n"
    "marca passaria de 20 % (para mais ou para menos).\n"
    "\n"
    "Saída: 0 quando a exportação pode ser importada como está, 1 quando algo pede\n"
    "atenção antes de importar (ou a verificação não pôde ser feita), 2 para um erro de\n"
    "uso. Linhas curtas, preços zero, arquivos vazios, caracteres de controle e códigos\n"
    "repetidos são mostrados, mas sozinhos não mudam a saída. Um arquivo que não é uma\n"
    "exportação (planilha, PDF, bytes binários), a exportação da outra marca ou uma\n"
    "pasta que não existe não podem ser importados de jeito nenhum: a saída diz o que\n"
    "fazer (exportar de novo pelo programa da marca, ou escolher a pasta certa).\n";

const QString kDatabase = QStringLiteral("Cromavel.mdb");

using catalogue::FormatCountOf;

// What the import would do to the catalogue as it is now, with the limits it is judged by.
void PrintChanges(const catalogue::ExpectedChanges& c) {
  using catalogue::FormatCount;
  if (!c.compared) {
    if (c.newRows > 0) {
      Out(QStringLiteral("O catálogo não tem produtos para comparar: %1.\n")
              .arg(FormatCountOf(c.newRows, "produto seria incluído", "produtos seriam incluídos")));
    }
    return;
  }
  QString text = QStringLiteral("Alterações previstas no catálogo (hoje com %1):\n")
                     .arg(FormatCountOf(c.currentRows, "produto", "produtos"));
  text += QStringLiteral("  incluídos: %1  excluídos: %2 (%3)  preço alterado: %4  sem alteração: %5\n")
              .arg(FormatCount(c.added), FormatCount(c.removed),
                   catalogue::FormatPercent(c.RemovedPercent()).remove(u'+'), FormatCount(c.changed),
                   FormatCount(c.unchanged));
  for (const catalogue::ExpectedChanges::Brand& b : c.brands) {
    text += QStringLiteral("  %1: %2, %3 incluídos, %4 excluídos, %5 com preço alterado, variação mediana dos preços %6\n")
                .arg(b.name, FormatCountOf(b.rows, "produto", "produtos"), FormatCount(b.added),
                     c.RemovedPerBrandKnown() ? FormatCount(b.removed) : QStringLiteral("—"), FormatCount(b.changed),
                     b.medianPercent ? catalogue::FormatPercent(*b.medianPercent) : QStringLiteral("—"));
  }
  if (!c.RemovedPerBrandKnown()) text += QStringLiteral("  ") + c.RemovedPerBrandUnknownText() + u'\n';
  text += QStringLiteral("  ") + catalogue::ExpectedChanges::LimitsText() + u'\n';
  Out(text);
}

void PrintSummary(const catalogue::CheckSummary& summary) {
  for (const catalogue::FileSummary& f : summary.files) {
    QString head = f.file + u':';
    if (f.read) head += u' ' + FormatCountOf(f.linesRead, "linha lida", "linhas lidas");
    // Rows are written only by an import that can run at all.
    if (f.read && f.writesRows && !summary.CannotImport()) {
      head +=
          QStringLiteral(", ") + FormatCountOf(f.rowsWritten, "registro seria gravado", "registros seriam gravados");
    }
    bool any = false;
    QString kinds;
    for (int k = 0; k < catalogue::kFindingKindCount; ++k) {
      const qint64 n = f.counts[static_cast<size_t>(k)];
      if (n == 0) continue;
      any = true;
      kinds += QStringLiteral("  %1: %2%3\n")
                   .arg(catalogue::FindingKindName(catalogue::FindingKind(k)), catalogue::FormatCount(n),
                        f.FirstLinesText(catalogue::FindingKind(k)));
    }
    if (!f.read && !any) continue;
    Out(head + u'\n' + kinds);
  }
  PrintChanges(summary.changes);
  if (summary.findings == 0) {
    Out(QStringLiteral("Nenhuma ocorrência: nada seria recusado nem perdido.\n"));
  } else if (!summary.WouldRefuseOrLose()) {
    Out(QStringLiteral("%1; nada seria recusado nem perdido.\n")
            .arg(FormatCountOf(summary.findings, "ocorrência", "ocorrências")));
  } else if (summary.CannotImport()) {
    Out(QStringLiteral("%1; %2 antes de importar. Estas exportações não podem ser importadas: não dariam um "
                       "catálogo inteiro (arquivos que faltam ou que não são exportações da marca, uma pasta errada, "
                       "uma linha que o catálogo recusa). %3\n")
            .arg(FormatCountOf(summary.findings, "ocorrência", "ocorrências"),
                 FormatCountOf(summary.losing, "pede atenção", "pedem atenção"), catalogue::WhatToDo(summary)));
  } else {
    Out(QStringLiteral("%1; %2 antes de importar: a importação recusaria, perderia ou mudaria dados.\n")
            .arg(FormatCountOf(summary.findings, "ocorrência", "ocorrências"),
                 FormatCountOf(summary.losing, "pede atenção", "pedem atenção")));
  }
}

// The terminal's view of a run that keeps its findings for a report and, with `refuse`,
// prints them once both folders are read and imports only exports that need no look.
class CheckingView : public TerminalView {
 public:
  CheckingView(const catalogue::SourceFolders& folders, catalogue::FindingsReport* report, bool refuse = false)
      : TerminalView(folders.cromavel, folders.nuvarel, InteractiveStderr()), report_(report), refuse_(refuse) {}
  void Found(const catalogue::Finding& f) override {
    if (report_) report_->Add(f);
  }
  bool GoesOn(const catalogue::CheckSummary& summary) override {
    if (!refuse_) return true;
    EndProgressLine();
    PrintSummary(summary);
    if (!summary.WouldRefuseOrLose()) return true;
    if (summary.CannotImport()) {
      // Nothing lets these go on: an import without --check stops on them too.
      QStringList said = {QStringLiteral("cromavel: a importação não foi feita: a verificação encontrou arquivos "
                                         "que não podem ser importados (acima).")};
      if (const QString todo = catalogue::WhatToDo(summary); !todo.isEmpty()) said << todo;
      said << catalogue::texts::kCatalogueUnchanged;
      Err(said.join(u' ') + u'\n');
    } else {
      Err(QStringLiteral("cromavel: a importação não foi feita: a verificação encontrou o que está acima. Corrija as "
                         "exportações, ou importe sem --check para importar assim mesmo. %1\n")
              .arg(catalogue::texts::kCatalogueUnchanged));
    }
    return false;
  }

 private:
  catalogue::FindingsReport* report_;
  bool refuse_;
};

// The check over `folders` with its progress on the terminal and its summary on the
// output; `report` (optional) gets a row per finding. kOk when the exports import as they
// stand, kFailed when something needs a look, kCheckFailed when the check could not run.
constexpr int kCheckFailed = -1;
int RunCheck(const catalogue::SourceFolders& folders, catalogue::FindingsReport* report,
             catalogue::CheckSummary* summaryOut = nullptr) {
  catalogue::CheckSummary summary;
  QString why;
  bool ran = false;
  {
    // The import's own run, into a work file of its own that is thrown away.
    CheckingView view(folders, report);
    host::PrivateProfile settings;
    catalogue::ImportRun run(view, settings, {kDatabase});
    ran = run.CheckOnly(&summary, &why);
  }
  if (!ran) {
    Err(QStringLiteral("cromavel: não foi possível verificar as exportações: %1.\n").arg(why));
    return kCheckFailed;
  }
  PrintSummary(summary);
  if (summaryOut) *summaryOut = summary;
  return summary.WouldRefuseOrLose() ? kFailed : kOk;
}

}  // namespace

int Check(QStringList args) {
  if (WantsHelp(args)) return Out(QString::fromUtf8(kCheckHelp)), kOk;
  QString reportPath;
  if (!TakeOption(args, QStringLiteral("--report"), &reportPath)) {
    return Usage(QStringLiteral("--report precisa do nome do arquivo (.xlsx ou .csv)"), kCheckHelp);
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

  catalogue::FindingsReport report;
  QString why;
  if (!reportPath.isEmpty() && !report.Open(reportPath, &why)) {
    Err(QStringLiteral("cromavel: %1.\n").arg(why));
    return kFailed;
  }
  catalogue::CheckSummary summary;
  const int status = RunCheck(folders, reportPath.isEmpty() ? nullptr : &report, &summary);
  if (status == kCheckFailed) {
    // The report is dropped unclosed: a report of a check that did not run replaces nothing.
    return kFailed;
  }
  if (!reportPath.isEmpty()) {
    if (!report.Close(&summary, &why)) {
      Err(QStringLiteral("cromavel: %1.\n").arg(why));
      return kFailed;
    }
    Out(QStringLiteral("Relatório gravado em %1 (%2).\n")
            .arg(reportPath, FormatCountOf(report.Rows(), "ocorrência", "ocorrências")));
  }
  return status;
}

std::unique_ptr<catalogue::ImportView> ImportView(const catalogue::SourceFolders& folders, bool check) {
  return std::make_unique<CheckingView>(folders, nullptr, check);
}

}  // namespace cli
