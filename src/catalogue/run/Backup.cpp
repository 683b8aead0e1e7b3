#include "catalogue/run/Backup.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLocale>

#include "catalogue/store/Database.h"
#include "catalogue/store/FileSync.h"
#include "catalogue/run/RunMark.h"

namespace catalogue {
namespace {

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

// Another program of the suite may hold the catalogue for a moment; the copy waits as
// long as the catalogue's own connections do.
constexpr int kLockWaitMs = 5000;

// Copies every page of the main database of `from` into `to`. With all pages in one
// step the source stays under one read transaction (a consistent snapshot) and the
// destination is written in one transaction of its own.
int CopyPages(sqlite3* from, sqlite3* to) {
  sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
  if (!backup) return sqlite3_errcode(to);
  QElapsedTimer waited;
  waited.start();
  int rc;
  for (;;) {
    rc = sqlite3_backup_step(backup, -1);
    if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || waited.elapsed() >= kLockWaitMs) break;
    sqlite3_sleep(50);
  }
  const int finished = sqlite3_backup_finish(backup);
  return rc == SQLITE_DONE ? finished : rc;
}

sqlite3* OpenCopy(const QString& path, QString* error) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) {
    SetError(error, QStringLiteral("não foi possível abrir a cópia %1: %2")
                        .arg(path, DescribeSqliteError(rc, db ? sqlite3_errmsg(db) : nullptr)));
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  return db;
}

sqlite3* OpenExistingCopy(const QString& backup, QString* error) {
  if (!QFileInfo(backup).isFile()) {
    SetError(error, QStringLiteral("não há cópia do catálogo para restaurar (%1 não existe)").arg(backup));
    return nullptr;
  }
  return OpenCopy(backup, error);
}

// Writes all of `source` to a new file `target`, on disk when this returns. The file
// has no journal of its own: until it is renamed nobody reads it, and a kill leaves
// only a temporary file that the next attempt removes.
bool WriteCopy(sqlite3* source, const QString& target, QFileDevice::Permissions mode, QString* error) {
  QFile::remove(target);
  sqlite3* out = nullptr;
  int rc = sqlite3_open_v2(QFile::encodeName(target).constData(), &out,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(out, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = CopyPages(source, out);
  const QString why = rc == SQLITE_OK ? QString() : DescribeSqliteError(rc, out ? sqlite3_errmsg(out) : nullptr);
  sqlite3_close_v2(out);
  if (rc != SQLITE_OK || !SyncToDisk(target)) {
    QFile::remove(target);
    SetError(error, QStringLiteral("não foi possível gravar %1: %2")
                        .arg(target, why.isEmpty() ? QStringLiteral("erro de gravação no disco") : why));
    return false;
  }
  // The copy holds the whole catalogue: nobody who may not read the catalogue may read it.
  if (mode) QFile::setPermissions(target, mode);
  return true;
}

bool CountRows(sqlite3* db, BackupSummary* summary, QString* error) {
  sqlite3_stmt* st = nullptr;
  QStringList tables;
  int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                                  "ESCAPE '\\' ORDER BY rowid", -1, &st, nullptr);
  while (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
    tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  }
  sqlite3_finalize(st);
  summary->tables.clear();
  for (const QString& table : tables) {
    const QByteArray sql = "SELECT count(*) FROM " + QuoteIdentifier(table);
    rc = sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
      summary->tables.append({table, sqlite3_column_int64(st, 0)});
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

bool CopyIsWhole(sqlite3* db, QString* error) {
  sqlite3_stmt* st = nullptr;
  QString result;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
  if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  }
  sqlite3_finalize(st);
  if (result == u"ok") return true;
  SetError(error, QStringLiteral("a cópia está danificada (%1); o catálogo não foi alterado")
                      .arg(result.isEmpty() ? DescribeSqliteError(rc, sqlite3_errmsg(db)) : result.left(200)));
  return false;
}

// For a catalogue that is missing or that the engine cannot open: a fresh file takes its
// name (the file a link points to, when it is one). Leftover journals of the old file
// belong to nothing that is kept and would be played into the new one.
bool ReplaceCatalogueFile(sqlite3* copy, const QString& database, QString* error) {
  const QFileInfo info(database);
  const QString target = info.isSymLink() ? info.symLinkTarget() : database;
  const QString temporary = target + QStringLiteral(".restaurando");
  const QFileDevice::Permissions mode = QFileInfo::exists(target) ? QFile::permissions(target) : QFileDevice::Permissions();
  if (!WriteCopy(copy, temporary, mode, error)) return false;
  for (const char* suffix : {"-journal", "-wal", "-shm"}) QFile::remove(target + QLatin1String(suffix));
  if (!RenameOver(temporary, target, error)) {
    QFile::remove(temporary);
    return false;
  }
  return true;
}

// Writes the copy into the catalogue through the engine, in one transaction. Only a file
// that the engine does not take for a database is replaced as a whole; any other failure
// (a lock held too long, a full disk) leaves the catalogue as it was.
bool CopyInto(sqlite3* copy, const QString& database, QString* error) {
  sqlite3* target = nullptr;
  int rc = sqlite3_open_v2(QFile::encodeName(database).constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(target, 1);
    sqlite3_busy_timeout(target, kLockWaitMs);
    // Reading the schema rolls back what a killed program left half written.
    rc = sqlite3_exec(target, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) rc = CopyPages(copy, target);
  const QString why = DescribeSqliteError(rc, target ? sqlite3_errmsg(target) : nullptr);
  sqlite3_close_v2(target);
  if (rc == SQLITE_OK) return true;
  if ((rc & 0xFF) == SQLITE_NOTADB || (rc & 0xFF) == SQLITE_CORRUPT) return ReplaceCatalogueFile(copy, database, error);
  SetError(error, QStringLiteral("não foi possível gravar %1: %2; o catálogo não foi alterado").arg(database, why));
  return false;
}

}  // namespace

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
  if (!WriteCopy(source.Handle(), temporary, QFile::permissions(database), error)) return false;
  if (!RenameOver(temporary, target, error)) {
    QFile::remove(temporary);
    return false;
  }
  return true;
}

bool ReadBackupSummary(const QString& backup, BackupSummary* summary, QString* error) {
  sqlite3* db = OpenExistingCopy(backup, error);
  if (!db) return false;
  summary->made = QFileInfo(backup).lastModified();
  const bool ok = CountRows(db, summary, error);
  sqlite3_close_v2(db);
  return ok;
}

bool RestoreBackup(const QString& database, BackupSummary* restored, QString* error) {
  const QString backup = BackupPath(database);
  sqlite3* copy = OpenExistingCopy(backup, error);
  if (!copy) return false;
  BackupSummary summary;
  summary.made = QFileInfo(backup).lastModified();
  bool ok = CopyIsWhole(copy, error) && CountRows(copy, &summary, error);
  if (ok) {
    ok = QFileInfo(database).isFile() ? CopyInto(copy, database, error) : ReplaceCatalogueFile(copy, database, error);
  }
  sqlite3_close_v2(copy);
  if (!ok) return false;
  ClearRunMark(database);
  if (restored) *restored = summary;
  return true;
}

QString FormatBackupDate(const QDateTime& made) {
  return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(made.toLocalTime(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

}  // namespace catalogue
