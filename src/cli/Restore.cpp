#include "Restore.h"

#include <QFileInfo>

#include "CommandLine.h"
#include "catalogue/run/Backup.h"
#include "catalogue/run/RunLock.h"

const char* const kRestoreHelp =
    "Uso: cromavel restore\n"
    "\n"
    "Desfaz a última importação: põe a cópia Cromavel.bak, guardada antes dela, no\n"
    "lugar de Cromavel.mdb (pasta atual), de uma só vez, e mostra a data da cópia e\n"
    "quantos registros cada tabela tem. O catálogo substituído passa a ser a cópia\n"
    "Cromavel.bak, de modo que executar restore de novo desfaz a restauração.\n"
    "\n"
    "Saída: 0 quando o catálogo foi restaurado, 1 quando não foi.\n";

int RestoreCommand(const QString& database) {
  QString why;
  // Neither an import nor a price save may write the catalogue while it is replaced.
  catalogue::RunLock lock(database);
  if (!lock.Acquire(catalogue::RunLock::kDefaultWaitMs, &why)) {
    cli::Err(QStringLiteral("cromavel: %1\n").arg(why));
    return 1;
  }
  catalogue::BackupSummary restored;
  bool replacedKept = false;
  if (!catalogue::RestoreBackup(database, &restored, &why, &replacedKept)) {
    cli::Err(QStringLiteral("cromavel: o catálogo não foi restaurado: %1.\n").arg(why));
    return 1;
  }
  QString text = QStringLiteral("Catálogo %1 restaurado da cópia %2 de %3:\n")
                     .arg(QFileInfo(database).fileName(), QFileInfo(catalogue::BackupPath(database)).fileName(),
                          catalogue::FormatBackupDate(restored.made));
  for (const auto& [table, rows] : restored.tables) {
    text += QStringLiteral("  %1: %2 %3\n").arg(table).arg(rows).arg(rows == 1 ? QStringLiteral("registro")
                                                                                 : QStringLiteral("registros"));
  }
  const QString backup = QFileInfo(catalogue::BackupPath(database)).fileName();
  text += replacedKept ? QStringLiteral("O catálogo substituído foi guardado em %1; para voltar a ele, execute "
                                       "cromavel restore de novo.\n")
                             .arg(backup)
                       : QStringLiteral("O arquivo substituído não era um banco de dados e não foi guardado.\n");
  cli::Out(text);
  return 0;
}
