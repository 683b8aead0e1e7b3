// cromavel: the catalogue converter on the command line, in the current directory like
// the window: creates "Cromavel.mdb", runs the two-pass import, undoes the last import
// and shows or sets the packaging prices. Exit status 0 on success, 1 when the work
// failed, 2 for a usage error, 130 or 143 when an import was stopped by SIGINT or SIGTERM.
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <tevra/version.h>

#include "Check.h"
#include "Report.h"
#include "CommandLine.h"
#include "Interrupt.h"
#include "Restore.h"
#include "TerminalView.h"
#include "catalogue/pricing/Currency.h"
#include "catalogue/run/ImportRun.h"
#include "catalogue/run/RunMark.h"
#include "catalogue/store/PackagingPrices.h"
#include "catalogue/store/Schema.h"
#include "catalogue/exports/SourceFolders.h"
#include "catalogue/run/Texts.h"
#include "catalogue/pricing/TypedAmount.h"
#include "host/core/Portuguese.h"
#include "host/core/PrivateProfile.h"

namespace {

using cli::AsFolder;
using cli::Err;
using cli::InteractiveStderr;
using cli::kFailed;
using cli::kOk;
using cli::kUsage;
using cli::Out;
using cli::Usage;
using cli::WantsHelp;

const QString kDatabase = QStringLiteral("Cromavel.mdb");

const char* const kMainHelp =
    "Uso: cromavel COMANDO [OPÇÕES]\n"
    "\n"
    "Atualiza o catálogo de tintas Cromavel.mdb da pasta atual.\n"
    "\n"
    "Comandos:\n"
    "  init                             cria Cromavel.mdb com as cinco tabelas do catálogo\n"
    "  import [--check] [PASTA_CROMAVEL PASTA_NUVAREL]\n"
    "                                   importa as exportações das duas marcas\n"
    "  prices [LATA GALAO]              mostra ou grava os preços das embalagens\n"
    "  check [PASTA_CROMAVEL PASTA_NUVAREL] [--report ARQUIVO.xlsx]\n"
    "                                   verifica as exportações sem alterar o catálogo\n"
    "  report [--xlsx ARQUIVO] [--csv ARQUIVO] [--pdf ARQUIVO]\n"
    "                                   mostra o que a última importação alterou\n"
    "  restore [N]                      desfaz a última importação (volta à cópia Cromavel.bak),\n"
    "                                   ou volta à cópia N do histórico\n"
    "  history                          lista as cópias guardadas pelas últimas importações\n"
    "\n"
    "  cromavel COMANDO --help          ajuda de um comando\n"
    "  cromavel --version               versão do programa\n";

const char* const kInitHelp =
    "Uso: cromavel init\n"
    "\n"
    "Cria o banco de dados Cromavel.mdb na pasta atual com as tabelas Tipos, Linhas,\n"
    "Montadora, Produtos e Embalagem. Um arquivo que já existe nunca é substituído.\n";

const char* const kImportHelp =
    "Uso: cromavel import [--check] [PASTA_CROMAVEL PASTA_NUVAREL]\n"
    "\n"
    "Importa a exportação da Cromavel (limpa e preenche Tipos, Linhas, Montadora e\n"
    "Produtos) e depois a da Nuvarel (acrescenta os produtos com os fatores de\n"
    "v_preco.txt), grava as pastas em Tevra.ini e compacta Cromavel.mdb.\n"
    "Sem pastas, usa as gravadas em Tevra.ini (seção Tintas).\n"
    "\n"
    "Cada exportação é lida uma vez só: o catálogo novo é montado num arquivo de\n"
    "trabalho ao lado de Cromavel.mdb, com as ocorrências de cromavel check, e só\n"
    "depois toma o lugar do catálogo, que fica guardado em Cromavel.bak (veja\n"
    "cromavel restore). Ctrl-C interrompe a importação e deixa o catálogo como estava.\n"
    "\n"
    "  --check   depois de ler as exportações, mostra o que foi encontrado e o que o\n"
    "            catálogo novo muda no atual; quando algo pede atenção, descarta o\n"
    "            catálogo novo e para sem alterar o catálogo\n"
    "\n"
    "Um arquivo que não é uma exportação (uma planilha, um PDF, bytes binários), a\n"
    "exportação da outra marca, um arquivo que falta ou um registro que o catálogo\n"
    "recusa faz a importação parar, com ou sem --check, sem alterar o catálogo.\n"
    "\n"
    "Saída: 0 quando as duas etapas terminaram, 1 quando alguma parou ou falhou (ou,\n"
    "com --check, quando a verificação encontrou algo e nada foi importado),\n"
    "130 ou 143 quando foi interrompida (SIGINT ou SIGTERM).\n";

const char* const kPricesHelp =
    "Uso: cromavel prices [LATA GALAO]\n"
    "\n"
    "Sem argumentos, mostra os preços da lata de 1L e do galão de 3,6L gravados na\n"
    "tabela Embalagem. Com dois valores (12,50 ou 12.50), grava-os no primeiro registro\n"
    "da tabela, criando-o quando a tabela está vazia.\n";

// The first argument that looks like an option, if any.
QString UnknownOption(const QStringList& args) {
  for (const QString& a : args) {
    if (a.startsWith(u'-') && a.size() > 1) return a;
  }
  return {};
}

int Init(const QStringList& args) {
  if (WantsHelp(args)) return Out(QString::fromUtf8(kInitHelp)), kOk;
  if (!args.isEmpty()) return Usage(QStringLiteral("init não recebe argumentos"), kInitHelp);
  QString why;
  if (!catalogue::CreateCatalogue(kDatabase, &why)) {
    Err(QStringLiteral("cromavel: %1.\n").arg(why));
    return kFailed;
  }
  Out(QStringLiteral("Banco de dados %1 criado.\n").arg(kDatabase));
  return kOk;
}

// Says that the last import did not finish, and how to undo it, until a run completes
// or the copy is restored.
void WarnOfUnfinishedRun() {
  if (const QString warning = catalogue::UnfinishedRunWarning(kDatabase); !warning.isEmpty()) {
    Err(QStringLiteral("cromavel: aviso: %1\n").arg(warning));
  }
}

int Import(QStringList args) {
  if (WantsHelp(args)) return Out(QString::fromUtf8(kImportHelp)), kOk;
  const bool checkFirst = args.removeAll(QStringLiteral("--check")) > 0;
  if (const QString opt = UnknownOption(args); !opt.isEmpty()) {
    return Usage(QStringLiteral("opção desconhecida: %1").arg(opt), kImportHelp);
  }
  if (args.size() != 0 && args.size() != 2) {
    return Usage(QStringLiteral("informe as duas pastas, ou nenhuma"), kImportHelp);
  }
  host::PrivateProfile settings;
  catalogue::SourceFolders folders;
  if (args.isEmpty()) {
    folders = catalogue::ReadSourceFolders(settings);
  } else {
    if (args[0].isEmpty() || args[1].isEmpty()) return Usage(QStringLiteral("pasta vazia"), kImportHelp);
    folders = {AsFolder(args[0]), AsFolder(args[1])};
  }
  WarnOfUnfinishedRun();
  interrupt::Install();
  // With --check, nothing replaces the catalogue before the findings are seen.
  const auto view = cli::ImportView(folders, checkFirst);
  catalogue::ImportRun run(*view, settings);
  const bool ok = run.Run();
  if (run.Cancelled() && interrupt::Received()) return interrupt::ExitStatus();
  return ok ? kOk : kFailed;
}

int Prices(const QStringList& args) {
  if (WantsHelp(args)) return Out(QString::fromUtf8(kPricesHelp)), kOk;
  if (args.size() != 0 && args.size() != 2) {
    return Usage(QStringLiteral("informe os dois preços, ou nenhum"), kPricesHelp);
  }
  std::optional<catalogue::Currency> lata, galao;
  if (!args.isEmpty()) {
    QString why;
    if (!(lata = catalogue::ReadTypedAmount(args[0], &why)) || !(galao = catalogue::ReadTypedAmount(args[1], &why)))
      return Usage(QStringLiteral("preço recusado. %1").arg(why), kPricesHelp);
  }
  if (!QFileInfo(kDatabase).isFile()) {
    Err(catalogue::texts::DatabaseMissing(kDatabase) + u'\n');
    return kFailed;
  }
  WarnOfUnfinishedRun();
  QString why;
  if (lata) {
    if (!catalogue::SavePackagingPrices(kDatabase, *lata, *galao, &why)) {
      // The reason is a clause ("o disco está cheio") or, for a catalogue in use, a
      // whole sentence that already ends with its period.
      Err(QStringLiteral("cromavel: os preços não foram gravados: %1%2\n").arg(why, why.endsWith(u'.') ? "" : "."));
      return kFailed;
    }
    Out(catalogue::texts::kPricesSaved + u'\n');
    return kOk;
  }
  catalogue::PackagingPrices prices;
  if (!catalogue::LoadPackagingPrices(kDatabase, &prices, &why)) {
    Err(QStringLiteral("cromavel: não foi possível ler os preços: %1.\n").arg(why));
    return kFailed;
  }
  // Like the price boxes, an empty table or a field without a value shows R$0,00.
  Out(QStringLiteral("Preço da lata de 1L: %1\nPreço do galão de 3,6L: %2\n")
          .arg(prices.lata.value_or(catalogue::Currency{}).ToBrl(),
               prices.galao.value_or(catalogue::Currency{}).ToBrl()));
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  // Output piped into a reader that stops early (`cromavel import | head -1`) must not
  // kill a run halfway: the writes fail instead, and the run goes to its end.
  host::platform::IgnoreBrokenPipe();
  // As typed: on Windows read from the command line itself, as UTF-16.
  QStringList args = host::platform::Arguments(argc, argv).mid(1);
  // Before any application object: a PDF needs a GUI one.
  if (!args.isEmpty() && args.front() == u"report") return cli::Report(args.mid(1), argc, argv);
  QCoreApplication app(argc, argv);
  host::InstallPortuguese(app);  // pt-BR numbers and Qt's own texts (system errors among them)
  if (args.isEmpty()) return Usage(QStringLiteral("falta o comando"), kMainHelp);
  const QString command = args.takeFirst();
  if (command == u"--help" || command == u"-h" || command == u"help") return Out(QString::fromUtf8(kMainHelp)), kOk;
  if (command == u"--version") return Out(QStringLiteral("cromavel %1\n").arg(tevra::kVersionString)), kOk;
  if (command == u"init") return Init(args);
  if (command == u"import") return Import(args);
  if (command == u"prices") return Prices(args);
  if (command == u"check") return cli::Check(args);
  if (command == u"restore") {
    if (WantsHelp(args)) return Out(QString::fromUtf8(kRestoreHelp)), kOk;
    if (args.size() > 1) return Usage(QStringLiteral("restore recebe no máximo um número"), kRestoreHelp);
    int number = 1;
    if (!args.isEmpty()) {
      bool isNumber = false;
      number = args.front().toInt(&isNumber);
      if (!isNumber || number < 1)
        return Usage(QStringLiteral("número de cópia inválido: %1").arg(args.front()), kRestoreHelp);
    }
    return RestoreCommand(kDatabase, number);
  }
  if (command == u"history") {
    if (WantsHelp(args)) return Out(QString::fromUtf8(kHistoryHelp)), kOk;
    if (!args.isEmpty()) return Usage(QStringLiteral("history não recebe argumentos"), kHistoryHelp);
    return HistoryCommand(kDatabase);
  }
  return Usage(QStringLiteral("comando desconhecido: %1").arg(command), kMainHelp);
}
