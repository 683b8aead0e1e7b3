#include "catalogue/store/CatalogueSwap.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFile>
#include <QDir>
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

CatalogueHold::CatalogueHold() : inPlace_(!host::platform::OpenFilesCanBeReplaced()) {}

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

namespace {

QString Text(sqlite3_stmt* st, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  return text ? QString::fromUtf8(text) : QString();
}

int Exec(sqlite3* db, const QByteArray& sql) { return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr); }

// Replaces the rows of the `refilled` tables of the held catalogue with those of `work`
// and commits: the engine's journal makes it one step, and the hold's transaction has
// kept every other writer out since the catalogue was kept. Rows keep their row ids.
int TransferInto(sqlite3* held, const QString& work, const QStringList& refilled) {
  const QByteArray name = host::platform::SqliteFileName(work);
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(held, "ATTACH DATABASE ?1 AS novo", -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_STATIC);
    rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(held);
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_OK) return rc;
  // The rows come as the import made them: the catalogue's triggers acted on them as they
  // were written into the work file and do not act again on this copy of them.
  int triggers = 1;
  sqlite3_db_config(held, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &triggers);
  for (const QString& table : refilled) {
    if (rc != SQLITE_OK) break;
    QByteArrayList columns;
    const QByteArray tableName = table.toUtf8();
    rc = sqlite3_prepare_v2(held, "SELECT name FROM pragma_table_info(?1, 'novo')", -1, &st, nullptr);
    if (rc == SQLITE_OK) sqlite3_bind_text(st, 1, tableName.constData(), int(tableName.size()), SQLITE_STATIC);
    while (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) columns << QuoteIdentifier(Text(st, 0));
    sqlite3_finalize(st);
    if (rc != SQLITE_OK || columns.isEmpty()) continue;
    const QByteArray t = QuoteIdentifier(table);
    const QByteArray list = "rowid, " + columns.join(", ");
    rc = Exec(held, "DELETE FROM main." + t);
    if (rc == SQLITE_OK) rc = Exec(held, "INSERT INTO main." + t + " (" + list + ") SELECT " + list + " FROM novo." + t);
    // An AUTOINCREMENT counter goes on from where the work file's stands.
    if (rc == SQLITE_OK) {
      sqlite3_stmt* seq = nullptr;
      if (sqlite3_prepare_v2(held,
                             "UPDATE main.sqlite_sequence SET seq = (SELECT seq FROM novo.sqlite_sequence WHERE name = ?1) "
                             "WHERE name = ?1 AND EXISTS (SELECT 1 FROM novo.sqlite_sequence WHERE name = ?1)",
                             -1, &seq, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(seq, 1, tableName.constData(), int(tableName.size()), SQLITE_STATIC);
        sqlite3_step(seq);
      }
      sqlite3_finalize(seq);
    }
  }
  sqlite3_db_config(held, SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, &triggers);
  if (rc == SQLITE_OK) {
    CrashPoint("transferencia-antes-do-fim");
    rc = Exec(held, "COMMIT");
  }
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(held)) Exec(held, "ROLLBACK");
  Exec(held, "DETACH DATABASE novo");
  return rc;
}

}  // namespace

bool SwapIn(const QString& database, const QString& work, const QStringList& refilled, const QString& kept,
            CatalogueHold* hold, QString* error) {
  const QString target = CatalogueTarget(database);
  if (!hold || !hold->IsHeld()) {
    // No catalogue, or a file that is not a database: a journal or WAL file beside it
    // belongs to nothing that is kept and would be played into the new file.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) QFile::remove(target + QLatin1String(suffix));
    if (RefusedAt("troca")) {
      SetError(error, QStringLiteral("não foi possível renomear %1 para %2 (recusado)").arg(work, target));
      return false;
    }
    if (!RenameOver(work, target, error)) return false;
    CrashPoint("depois-da-troca");
    return true;
  }
  // 1. The catalogue as it stands under the name `kept`.
  const QString partial = kept + QStringLiteral(".tmp");
  QFile::remove(partial);
  QFile::remove(kept);
  QString why;
  bool ok;
  if (!hold->ReplacesInPlace() && !RefusedAt("ligacao") && MakeHardLink(target, kept, &why)) {
    // The catalogue's data is on disk already (the engine flushed it at its last commit);
    // only the new name needs flushing, and that is the folder's.
    ok = SyncFolderOf(kept);
    if (!ok) why = QStringLiteral("não foi possível gravar no disco a pasta de %1").arg(kept);
  } else {
    ok = !RefusedAt("copia") && CopyHeldCatalogue(target, partial, &why) && !RefusedAt("copia-nome") &&
         RenameOver(partial, kept, &why);
    if (why.isEmpty()) why = QStringLiteral("não foi possível gravar a cópia %1 (recusado)").arg(kept);
  }
  if (!ok) {
    QFile::remove(partial);
    QFile::remove(kept);
    SetError(error, why);
    return false;
  }
  CrashPoint("copia-ligada");
  CrashPoint("antes-da-troca");
  // 2. The new catalogue in its place.
  if (RefusedAt("troca")) {
    ok = false;
    why = QStringLiteral("não foi possível renomear %1 para %2 (recusado)").arg(work, target);
  } else if (hold->ReplacesInPlace()) {
    const int rc = TransferInto(hold->Handle(), work, refilled);
    ok = rc == SQLITE_OK;
    if (ok) QFile::remove(work);
    else why = QStringLiteral("não foi possível gravar o novo catálogo em %1: %2").arg(target, DescribeSqliteError(rc, sqlite3_errmsg(hold->Handle())));
  } else {
    ok = RenameOver(work, target, &why);
  }
  if (!ok) {
    QFile::remove(kept);
    SetError(error, why);
    return false;
  }
  CrashPoint("depois-da-troca");
  return true;
}

bool CatalogueMayBeReplaced(const QString& database, QString* error) {
  const QString target = CatalogueTarget(database);
  const QFileInfo file(target);
  const QString name = QDir::toNativeSeparators(target);
  constexpr QFileDevice::Permissions writable =
      QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
  if (file.exists() && !(file.permissions() & writable)) {
    SetError(error, QStringLiteral("O catálogo %1 é somente leitura e não será substituído. Se ele deve mudar, tire "
                                   "dele a proteção contra gravação e tente de novo.")
                        .arg(name));
    return false;
  }
  if (file.exists() && !file.isWritable()) {
    SetError(error, QStringLiteral("Este usuário não tem permissão para gravar o catálogo %1; ele não será substituído.")
                        .arg(name));
    return false;
  }
  const QFileInfo folder(file.absolutePath());
  if (!folder.isWritable()) {
    SetError(error, QStringLiteral("A pasta %1 não permite criar arquivos: o novo catálogo e a cópia do atual são "
                                   "feitos nela, e o catálogo não será substituído.")
                        .arg(QDir::toNativeSeparators(folder.absoluteFilePath())));
    return false;
  }
  return true;
}

bool SameFile(const QString& a, const QString& b) { return host::platform::SameFile(a, b); }

}  // namespace catalogue
