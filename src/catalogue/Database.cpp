#include "catalogue/Database.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace catalogue {
namespace {

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

// Makes the file's contents (or a folder's entries) durable before the next step
// relies on them; a no-op where the platform offers no such call.
void SyncPath(const QString& path) {
#ifdef Q_OS_UNIX
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
#else
  Q_UNUSED(path);
#endif
}

// The engine's memory statistics take a global lock on every allocation; nothing here
// reads them. This must be set before the engine starts, hence on the first open.
void ConfigureEngine() {
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  Q_UNUSED(configured);
}

}  // namespace

QString DescribeSqliteError(int code, const char* detail) {
  QString what;
  switch (code & 0xFF) {
    case SQLITE_NOTADB: what = QStringLiteral("o arquivo não é um banco de dados"); break;
    case SQLITE_CORRUPT: what = QStringLiteral("o banco de dados está danificado"); break;
    case SQLITE_CANTOPEN: what = QStringLiteral("o arquivo não pode ser aberto"); break;
    case SQLITE_READONLY: what = QStringLiteral("o banco de dados não pode ser alterado"); break;
    case SQLITE_PERM:
    case SQLITE_AUTH: what = QStringLiteral("acesso negado"); break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: what = QStringLiteral("o banco de dados está em uso por outro programa"); break;
    case SQLITE_FULL: what = QStringLiteral("o disco está cheio"); break;
    case SQLITE_IOERR: what = QStringLiteral("erro de leitura ou gravação"); break;
    case SQLITE_CONSTRAINT: what = QStringLiteral("o registro foi recusado pelas regras da tabela"); break;
    case SQLITE_TOOBIG: what = QStringLiteral("valor grande demais"); break;
    default: what = QStringLiteral("erro do banco de dados"); break;
  }
  if (detail && *detail) what += QStringLiteral(" (%1)").arg(QString::fromUtf8(detail));
  return what;
}

QByteArray QuoteIdentifier(const QString& name) {
  QByteArray q = name.toUtf8();
  q.replace('"', "\"\"");
  return '"' + q + '"';
}

bool Database::Open(const QString& path, QString* error) {
  Close();
  // No "create" flag: the converter works on the suite's file and never makes one.
  // One connection serves one thread, so the engine's own locking is not needed.
  const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    SetError(error, DescribeSqliteError(rc, db_ ? sqlite3_errmsg(db_) : nullptr));
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  path_ = path;
  sqlite3_extended_result_codes(db_, 1);
  // Another program of the suite may hold the file for a moment.
  sqlite3_busy_timeout(db_, 5000);
  // The file is only known to be a database once its first page has been read.
  if (!Execute("SELECT count(*) FROM sqlite_master", error)) {
    Close();
    return false;
  }
  return true;
}

void Database::Close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

QString Database::LastError() const {
  return db_ ? DescribeSqliteError(sqlite3_errcode(db_), sqlite3_errmsg(db_))
             : QStringLiteral("o banco de dados não está aberto");
}

bool Database::Execute(const char* sql, QString* error) {
  if (!db_) {
    SetError(error, LastError());
    return false;
  }
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
    SetError(error, LastError());
    return false;
  }
  return true;
}

bool Database::Begin(QString* error) { return Execute("BEGIN IMMEDIATE", error); }

bool Database::Commit(QString* error) {
  if (!InTransaction()) {
    SetError(error, QStringLiteral("a transação foi desfeita pelo banco de dados"));
    return false;
  }
  return Execute("COMMIT", error);
}

bool Database::InTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

bool CompactDatabase(const QString& database, const QString& compacted, QString* error) {
  if (QFileInfo::exists(compacted) || QFileInfo(compacted).isSymLink()) {
    QFile leftover(compacted);
    if (!leftover.remove()) {
      SetError(error, QStringLiteral("não foi possível apagar %1 (%2)").arg(compacted, leftover.errorString()));
      return false;
    }
  }
  auto discard = [&](const QString& why) {
    QFile::remove(compacted);
    SetError(error, why);
    return false;
  };
  {
    Database db;
    QString why;
    if (!db.Open(database, &why)) return discard(why);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db.Handle(), "VACUUM INTO ?1", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      const QByteArray target = QFile::encodeName(compacted);
      sqlite3_bind_text(st, 1, target.constData(), static_cast<int>(target.size()), SQLITE_TRANSIENT);
      rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) return discard(db.LastError());
  }
  // The copy must be on disk before it takes the catalogue's name.
  SyncPath(compacted);
  QFile::setPermissions(compacted, QFile::permissions(database));
  std::error_code ec;
  std::filesystem::rename(std::filesystem::path(QFile::encodeName(compacted).toStdString()),
                          std::filesystem::path(QFile::encodeName(database).toStdString()), ec);
  if (ec) return discard(QString::fromStdString(ec.message()));
  SyncPath(QFileInfo(database).absolutePath());
  return true;
}

}  // namespace catalogue
