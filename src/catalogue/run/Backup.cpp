/*
 * Copies, inspects and puts back the catalogue's backup copy, itself an SQLite database.
 * MakeBackup snapshots the catalogue through a writable Database into a temporary file and renames
 * it over the copy. ReadBackupSummary opens the copy read-only and counts its rows through
 * CountTableRows. RestoreBackup hands the work to the history's restore and passes on what it
 * reports. Errors return as text through an optional pointer.
 */
#include "catalogue/run/Backup.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLocale>

#include "catalogue/history/HistoryRestore.h"
#include "catalogue/store/Database.h"
#include "host/core/Platform.h"
#include "catalogue/store/CatalogueSwap.h"
#include "catalogue/store/FileSync.h"
#include "catalogue/store/WorkCatalogue.h"
#include "catalogue/run/RunMark.h"

namespace catalogue {
namespace {

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

sqlite3* OpenCopy(const QString& path, QString* error) {
  sqlite3* db = nullptr;
  // Opened read-only, so reading a copy never writes to its file. A failed open may still hand
  // back a handle, which is closed here.
  const int rc = sqlite3_open_v2(host::platform::SqliteFileName(path).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) {
    SetError(error, QStringLiteral("não foi possível abrir a cópia %1: %2")
                        .arg(path, DescribeSqliteError(rc, db ? sqlite3_errmsg(db) : nullptr)));
    sqlite3_close(db);
    return nullptr;
  }
  // Later failures then carry SQLite's extended result codes into the error text.
  sqlite3_extended_result_codes(db, 1);
  return db;
}

sqlite3* OpenExistingCopy(const QString& backup, QString* error) {
  // Checked first so that a missing copy gets its own message rather than an open error.
  if (!QFileInfo(backup).isFile()) {
    SetError(error, QStringLiteral("não há cópia do catálogo para restaurar (%1 não existe)").arg(backup));
    return nullptr;
  }
  return OpenCopy(backup, error);
}

}  // namespace

bool CountTableRows(sqlite3* db, BackupSummary* summary, QString* error, const KnownRows& known) {
  sqlite3_stmt* st = nullptr;
  QStringList tables;
  // The tables are listed in sqlite_master rowid order. SQLite's internal sqlite_ tables are
  // skipped, and the escape makes the underscore literal.
  int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                                  "ESCAPE '\\' ORDER BY rowid", -1, &st, nullptr);
  while (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  }
  sqlite3_finalize(st);
  // Cleared before counting, so a failure leaves only the tables counted before it.
  summary->tables.clear();
  for (const QString& table : tables) {
    // Known counts are keyed by case-folded name, so a table named PRODUTOS takes a known count
    // stored under produtos without running a query.
    if (const auto at = known.constFind(table.toCaseFolded()); at != known.cend()) {
      summary->tables.append({table, *at});
      continue;
    }
    const QByteArray sql = "SELECT count(*) FROM " + QuoteIdentifier(table);
    rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
      summary->tables.append({table, sqlite3_column_int64(st, 0)});
      // Reading a row is success; any other step result stays in rc and ends the loop.
      rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) break;
  }
  if (rc != SQLITE_OK) {
    SetError(error, QStringLiteral("a cópia não pôde ser lida: %1").arg(DescribeSqliteError(rc, sqlite3_errmsg(db))));
    return false;
  }
  return true;
}

bool MakeBackup(const QString& database, QString* error) {
  Database source;
  QString why;
  // Opened for writing, so a transaction left by a killed program is rolled back before
  // the copy is taken: the copy is the catalogue as every reader sees it.
  if (!source.Open(database, &why)) {
    SetError(error, QStringLiteral("não foi possível abrir %1: %2").arg(database, why));
    return false;
  }
  const QString target = BackupPath(database);
  const QString temporary = target + QStringLiteral(".tmp");
  if (!WriteDatabaseCopy(source.Handle(), temporary, QFile::permissions(database), error)) return false;
  if (!RenameOver(temporary, target, error)) {
    // On a failed rename only the temporary file is removed; this function does not touch the file
    // at target.
    QFile::remove(temporary);
    return false;
  }
  return true;
}

bool ReadBackupSummary(const QString& backup, BackupSummary* summary, QString* error) {
  sqlite3* db = OpenExistingCopy(backup, error);
  if (!db) return false;
  summary->made = QFileInfo(backup).lastModified();
  const bool ok = CountTableRows(db, summary, error);
  sqlite3_close_v2(db);
  return ok;
}

bool RestoreBackup(const QString& database, BackupSummary* restored, QString* error, bool* replacedKept,
                   const QString& workName) {
  history::Restored done;
  if (!history::Restore(database, 1, &done, error, workName)) return false;
  if (restored) {
    // The date is the restored entry file's modification time, not the time of the restore.
    restored->made = QFileInfo(done.entry.path).lastModified();
    restored->tables = done.facts.tables;
  }
  if (replacedKept) *replacedKept = done.replacedKept;
  return true;
}

QString FormatBackupDate(const QDateTime& made) {
  // The time is converted to local time first, then formatted with the Brazilian Portuguese
  // locale.
  return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(made.toLocalTime(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

}  // namespace catalogue
