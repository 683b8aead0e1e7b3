#include "Restore.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "CommandLine.h"
#include "catalogue/history/HistoryRestore.h"
#include "catalogue/run/Backup.h"
#include "catalogue/run/RunLock.h"

const char* const kRestoreHelp =
    "Uso: cromavel restore [N]\n"
    "\n"
    "Desfaz a última importação: põe a cópia Cromavel.bak, guardada antes dela, no\n"
    "lugar de Cromavel.mdb (pasta atual), de uma só vez, e mostra a data da cópia e\n"
    "quantos registros cada tabela tem. O catálogo substituído passa a ser a cópia\n"
    "Cromavel.bak, de modo que executar restore de novo desfaz a restauração.\n"
    "\n"
    "Com N, restaura a cópia de número N do histórico (veja cromavel history; 1 é a\n"
    "mais recente, Cromavel.bak). As cópias mais antigas ficam ao lado, com a data no\n"
    "nome; são guardadas as cinco mais recentes.\n"
    "\n"
    "Saída: 0 quando o catálogo foi restaurado, 1 quando não foi, 2 para um erro de uso.\n";

const char* const kHistoryHelp =
    "Uso: cromavel history\n"
    "\n"
    "Lista as cópias do catálogo Cromavel.mdb (pasta atual) guardadas pelas últimas\n"
    "importações e restaurações, a mais recente primeiro: número, data, o que a\n"
    "guardou, as pastas da importação e quantos registros cada tabela tem. São\n"
    "guardadas as cinco mais recentes; cromavel restore N volta à cópia N.\n"
    "\n"
    "Saída: 0.\n";

namespace {

QString RowsWord(qint64 rows) { return rows == 1 ? QStringLiteral("registro") : QStringLiteral("registros"); }

}  // namespace

int RestoreCommand(const QString& database, int number) {
  QString why;
  // Neither an import nor a price save may write the catalogue while it is replaced.
  catalogue::RunLock lock(database);
  if (!lock.Acquire(catalogue::RunLock::kDefaultWaitMs, &why)) {
    cli::Err(QStringLiteral("cromavel: %1\n").arg(why));
    return 1;
  }
  catalogue::history::Restored restored;
  if (!catalogue::history::Restore(database, number, &restored, &why)) {
    cli::Err(QStringLiteral("cromavel: o catálogo não foi restaurado: %1.\n").arg(why));
    return 1;
  }
  QString text = QStringLiteral("Catálogo %1 restaurado da cópia %2 de %3:\n")
                     .arg(QFileInfo(database).fileName(), QFileInfo(restored.entry.path).fileName(),
                          catalogue::FormatBackupDate(restored.summary.made));
  for (const auto& [table, rows] : restored.summary.tables) {
    text += QStringLiteral("  %1: %2 %3\n").arg(table).arg(rows).arg(RowsWord(rows));
  }
  const QString backup = QFileInfo(catalogue::BackupPath(database)).fileName();
  text += restored.replacedKept ? QStringLiteral("O catálogo substituído foi guardado em %1; para voltar a ele, execute "
                                                "cromavel restore de novo.\n")
                                      .arg(backup)
                                : QStringLiteral("O arquivo substituído não era um banco de dados e não foi guardado.\n");
  cli::Out(text);
  return 0;
}

int HistoryCommand(const QString& database) {
  const QList<catalogue::history::Entry> entries = catalogue::history::List(database);
  const QString name = QFileInfo(database).fileName();
  if (entries.isEmpty()) {
    cli::Out(QStringLiteral("Não há cópias guardadas do catálogo %1.\n").arg(name));
    return 0;
  }
  const QLocale br(QLocale::Portuguese, QLocale::Brazil);
  QString text = QStringLiteral("Cópias do catálogo %1, a mais recente primeiro:\n\n").arg(name);
  text += QStringLiteral("%1  %2  %3  %4  %5\n")
              .arg(QStringLiteral("Nº"), 2)
              .arg(QStringLiteral("Data"), -19)
              .arg(QStringLiteral("Guardada por"), -12)
              .arg(QStringLiteral("Produtos"), 9)
              .arg(QStringLiteral("Arquivo"));
  for (const catalogue::history::Entry& e : entries) {
    const QString products = e.unreadable.isEmpty() ? br.toString(e.Rows(QStringLiteral("Produtos"))) : QStringLiteral("?");
    text += QStringLiteral("%1  %2  %3  %4  %5\n")
                .arg(e.number, 2)
                .arg(catalogue::FormatBackupDate(e.keptBy.when), -19)
                .arg(e.described ? catalogue::history::KindName(e.keptBy.kind) : QStringLiteral("?"), -12)
                .arg(products, 9)
                .arg(QFileInfo(e.path).fileName());
    if (!e.keptBy.cromavelFolder.isEmpty() || !e.keptBy.nuvarelFolder.isEmpty()) {
      text += QStringLiteral("    Guardada pela importação de %1 e %2\n")
                  .arg(QDir::toNativeSeparators(e.keptBy.cromavelFolder), QDir::toNativeSeparators(e.keptBy.nuvarelFolder));
    }
    if (!e.unreadable.isEmpty()) {
      text += QStringLiteral("    A cópia não pôde ser lida: %1\n").arg(e.unreadable);
    } else {
      QStringList rows;
      for (const auto& [table, count] : e.tables) rows << QStringLiteral("%1 %2").arg(table, br.toString(count));
      text += QStringLiteral("    Registros: %1\n").arg(rows.join(QStringLiteral(", ")));
    }
    if (!e.described) text += QStringLiteral("    Sem descrição: data do arquivo, pastas desconhecidas.\n");
  }
  cli::Out(text);
  return 0;
}
