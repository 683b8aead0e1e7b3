#pragma once
// The copy of the catalogue kept from before an import, so that the last import can be
// undone and its changes reported: "Cromavel.bak" beside the catalogue (the newest copy
// of the history), itself an SQLite database with the catalogue's tables.
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QString>
#include <utility>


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

// Rows per table already known (by the table's case-folded name), not counted again.
using KnownRows = QHash<QString, qint64>;

// Counts the rows of every table of `db` into `summary->tables`; those of the tables in
// `known` are taken from it (counting a million rows reads every page of the table).
bool CountTableRows(sqlite3* db, BackupSummary* summary, QString* error = nullptr, const KnownRows& known = {});

// Reads the date and the row counts of the copy at `backup`.
bool ReadBackupSummary(const QString& backup, BackupSummary* summary, QString* error = nullptr);

// Puts back the newest kept copy (history::Restore of entry 1): the tables an import
// refills come from the copy, the others stay as they are. `restored` (optional) says
// what was put back; `replacedKept` whether the replaced catalogue was kept.
bool RestoreBackup(const QString& database, BackupSummary* restored = nullptr, QString* error = nullptr,
                   bool* replacedKept = nullptr, const QString& workName = QStringLiteral("CromNew.mdb"));

// "dd/MM/yyyy HH:mm:ss" in local time, as the restore and the cancel messages show it.
QString FormatBackupDate(const QDateTime& made);

}  // namespace catalogue
