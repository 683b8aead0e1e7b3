#pragma once
// The copy of the catalogue kept from before an import, so that the last import can be
// undone and its changes reported: "Cromavel.bak" beside the catalogue, one generation,
// itself an SQLite database with the catalogue's tables. The import's swap makes it (the
// catalogue it replaces); a restore swaps it back the same way, and the catalogue that
// the restore replaces becomes the copy in its turn, so a restore can be undone too.
// Both are all-or-nothing: a kill at any moment leaves either the old or the new file.
#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <utility>

#include "catalogue/store/CatalogueSwap.h"

struct sqlite3;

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
// and renamed over the previous copy. `database` is only read. (The import keeps its
// copy through the swap instead; this serves a copy taken on purpose.)
bool MakeBackup(const QString& database, QString* error = nullptr);

// Counts the rows of every table of `db` into `summary->tables`.
bool CountTableRows(sqlite3* db, BackupSummary* summary, QString* error = nullptr);

// Reads the date and the row counts of the copy at `backup`.
bool ReadBackupSummary(const QString& backup, BackupSummary* summary, QString* error = nullptr);

// Puts the copy back in the place of `database`: the copy is written to the work file
// `workName` beside the catalogue, then swapped in as an import's new catalogue is, and
// the catalogue it replaces becomes the copy (`replacedKept` says so; a catalogue that is
// missing or no longer a database is replaced without being kept). The catalogue's link,
// owner and mode stay. The interrupted-run mark of an older program goes. The caller
// holds the catalogue's RunLock. `restored` (optional) says what was put back.
bool RestoreBackup(const QString& database, BackupSummary* restored = nullptr, QString* error = nullptr,
                   bool* replacedKept = nullptr, const QString& workName = QStringLiteral("CromNew.mdb"));

// The same with the copy at `copy` (one of the history's), the swap taking `keep` before
// the replaced catalogue becomes "Cromavel.bak".
bool RestoreCopy(const QString& database, const QString& copy, const KeepStep& keep, BackupSummary* restored,
                 QString* error, bool* replacedKept, const QString& workName = QStringLiteral("CromNew.mdb"));

// "dd/MM/yyyy HH:mm:ss" in local time, as the restore and the cancel messages show it.
QString FormatBackupDate(const QDateTime& made);

}  // namespace catalogue
