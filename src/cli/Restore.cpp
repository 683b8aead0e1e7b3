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
    "quantos registros cada tabela tem. A cópia continua guardada.\n"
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
  if (!catalogue::RestoreBackup(database, &restored, &why)) {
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
  cli::Out(text);
  return 0;
}
