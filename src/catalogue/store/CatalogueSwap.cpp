#include "catalogue/store/CatalogueSwap.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include "catalogue/store/CrashPoint.h"
#include "catalogue/store/FileSync.h"
#include "host/core/Platform.h"

namespace catalogue {
namespace {

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

// Another program of the suite may hold a database for a moment; a copy waits as long as
// the catalogue's own connections do.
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

QString Single(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  QString value;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  return value;
}

// Copies the held catalogue `target` to the new file `copy`. The engine copies only from a
// connection that is not writing, and the hold's transaction counts as writing (it keeps
// other writers out), so the copy reads through a connection of its own: the hold still
// keeps every writer out, and readers such as this one in.
bool CopyHeldCatalogue(const QString& target, const QString& copy, QString* error) {
  sqlite3* source = nullptr;
  int rc = sqlite3_open_v2(host::platform::SqliteFileName(target).constData(), &source,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    SetError(error, QStringLiteral("não foi possível ler %1: %2").arg(target, DescribeSqliteError(rc, nullptr)));
    sqlite3_close_v2(source);
    return false;
  }
  const bool ok = WriteDatabaseCopy(source, copy, QFile::permissions(target), error);
  sqlite3_close_v2(source);
  return ok;
}

}  // namespace

bool CatalogueHold::Take(const QString& database, QString* error) {
  notADatabase_ = false;
  QString why;
  if (!db_.Open(database, &why)) {
    const int code = db_.FailureCode() & 0xFF;
    notADatabase_ = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
    SetError(error, why);
    return false;
  }
  if (Single(db_.Handle(), "PRAGMA journal_mode").compare(u"wal", Qt::CaseInsensitive) == 0 &&
      Single(db_.Handle(), "PRAGMA journal_mode = DELETE").compare(u"wal", Qt::CaseInsensitive) == 0) {
    db_.Close();
    SetError(error, DescribeSqliteError(SQLITE_BUSY, nullptr));
    return false;
  }
  // Reading the schema inside the transaction rolls back into the catalogue what a
  // program killed while writing it left in its journal.
  if (!db_.Begin(&why) || !db_.Execute("SELECT count(*) FROM sqlite_master", &why)) {
    db_.Close();
    SetError(error, why);
    return false;
  }
  return true;
}

void CatalogueHold::Release() {
  if (db_.InTransaction()) db_.Execute("ROLLBACK");
  db_.Close();
}

QString CatalogueTarget(const QString& database) {
  const QFileInfo info(database);
  if (!info.isSymLink()) return database;
  const QString resolved = info.canonicalFilePath();
  return resolved.isEmpty() ? info.symLinkTarget() : resolved;
}

bool WriteDatabaseCopy(sqlite3* source, const QString& target, QFileDevice::Permissions mode, QString* error) {
  QFile::remove(target);
  sqlite3* out = nullptr;
  int rc = sqlite3_open_v2(host::platform::SqliteFileName(target).constData(), &out,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(out, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) rc = CopyPages(source, out);
  const QString why = rc == SQLITE_OK ? QString() : DescribeSqliteError(rc, out ? sqlite3_errmsg(out) : nullptr);
  sqlite3_close_v2(out);
  if (rc != SQLITE_OK || !SyncToDisk(target)) {
    QFile::remove(target);
    SetError(error, QStringLiteral("não foi possível gravar %1: %2")
                        .arg(target, why.isEmpty() ? QStringLiteral("erro de gravação no disco") : why));
    return false;
  }
  // A copy of the catalogue may be read only by whoever may read the catalogue.
  if (mode) QFile::setPermissions(target, mode);
  return true;
}

bool SwapIn(const QString& database, const QString& work, const QString& keepAs, CatalogueHold* hold,
            QString* error, const KeepStep& beforeKeep) {
  const QString target = CatalogueTarget(database);
  const bool held = hold && hold->IsHeld();
  if (held) {
    // The catalogue as it stands becomes the kept copy: a second name for the same
    // file, so nothing is copied; a volume without hard links gets a copy instead. Where
    // an open file cannot be renamed (Windows: the engine opens files without delete
    // sharing), neither can a second name of the held catalogue, so it is copied there too.
    const bool openFilesMove = host::platform::OpenFilesCanBeReplaced();
    const QString temporary = keepAs + QStringLiteral(".tmp");
    QFile::remove(temporary);
    QString why;
    if (!(openFilesMove && MakeHardLink(target, temporary, &why)) && !CopyHeldCatalogue(target, temporary, &why)) {
      SetError(error, why);
      return false;
    }
    CrashPoint("copia-ligada");
    if (!SyncToDisk(temporary) || (beforeKeep && !beforeKeep(temporary, hold->Handle(), &why)) ||
        !RenameOver(temporary, keepAs, &why)) {
      QFile::remove(temporary);
      SetError(error, why.isEmpty() ? QStringLiteral("não foi possível gravar %1").arg(temporary) : why);
      return false;
    }
    // Where the copy already was this very file (a run that died right after keeping
    // it), the rename does nothing and leaves the second name behind.
    QFile::remove(temporary);
    CrashPoint("antes-da-troca");
    // There, the hold's own connection would stop the rename below as well: it lets go
    // now. Another program's write in the moment before the rename is not kept; one
    // that still holds the catalogue open makes the rename wait and then ask.
    if (!openFilesMove) hold->Release();
  }
  // Without a hold (no catalogue, or a file that is not a database) a journal or WAL
  // file beside it belongs to nothing that is kept and would be played into the new
  // file. With the hold, the engine has already rolled back what a journal held.
  if (!held) {
    for (const char* suffix : {"-journal", "-wal", "-shm"}) QFile::remove(target + QLatin1String(suffix));
  }
  if (!RenameOver(work, target, error)) return false;
  CrashPoint("depois-da-troca");
  return true;
}

}  // namespace catalogue
