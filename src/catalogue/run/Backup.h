#pragma once
// The copy of the catalogue kept before an import, so that the last import can be undone
// and its changes reported: "Cromavel.bak" beside the catalogue, one generation, itself
// an SQLite database with the catalogue's tables. Making it and putting it back are both
// all-or-nothing: a kill at any moment leaves either the old or the new file whole.
#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <utility>

namespace catalogue {

// "Cromavel.mdb" -> "Cromavel.bak" in the same folder.
inline QString BackupPath(const QString& database) {
  const QFileInfo info(database);
  return info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(".bak");
}

// What a copy holds: when it was made and how many rows each of its tables has.
struct BackupSummary {
  QDateTime made;
  QList<std::pair<QString, qint64>> tables;  // in the order the tables were created
};

// Copies `database` as it is now to BackupPath(database): a consistent snapshot (SQLite's
// backup interface, under a read transaction) written to a temporary name, made durable
// and renamed over the previous copy. `database` is only read.
bool MakeBackup(const QString& database, QString* error = nullptr);

// Reads the date and the row counts of the copy at `backup`.
bool ReadBackupSummary(const QString& backup, BackupSummary* summary, QString* error = nullptr);

// Puts the copy back as the contents of `database` in one transaction of the database
// engine, so the file keeps its name, links, owner and mode, and a kill midway leaves
// the catalogue as it was. A catalogue that is missing or no longer a database is
// replaced by a fresh file instead. The copy stays; the interrupted-run mark goes.
// The caller holds the catalogue's RunLock. `restored` (optional) says what was put back.
bool RestoreBackup(const QString& database, BackupSummary* restored = nullptr, QString* error = nullptr);

// "dd/MM/yyyy HH:mm:ss" in local time, as the restore and the cancel messages show it.
QString FormatBackupDate(const QDateTime& made);

}  // namespace catalogue
