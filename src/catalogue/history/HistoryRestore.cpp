#include "catalogue/history/HistoryRestore.h"

#include <QFileInfo>

namespace catalogue::history {

bool Restore(const QString& database, int number, Restored* restored, QString* error, const QString& workName) {
  const QList<Entry> entries = List(database);
  if (number < 1 || number > entries.size()) {
    if (error) {
      *error = entries.isEmpty() ? QStringLiteral("não há cópia do catálogo para restaurar (%1 não existe)")
                                       .arg(BackupPath(database))
                                 : QStringLiteral("não há a cópia %1 no histórico (há %2)").arg(number).arg(entries.size());
    }
    return false;
  }
  Restored result;
  result.entry = entries[number - 1];
  KeptBy by;
  by.kind = KeptBy::Kind::Restore;
  by.when = QDateTime::currentDateTime();
  if (!RestoreCopy(database, result.entry.path, Keeper(database, by), &result.summary, error, &result.replacedKept,
                   workName)) {
    return false;
  }
  if (restored) *restored = result;
  return true;
}

}  // namespace catalogue::history
