#include "catalogue/store/Database.h"

#include "catalogue/store/FileSync.h"

#include <sqlite3.h>

#include <QFileInfo>

#include "host/core/Platform.h"

namespace catalogue {
namespace {

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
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
  // The engine's own English words are added only where they name something a support
  // person needs (which rule of the table refused a row, an unexpected failure); the
  // common failures read in Portuguese alone.
  QString what;
  bool withDetail = false;
  switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
      what = QStringLiteral("o registro foi recusado porque repete um valor que a tabela não aceita repetido");
      withDetail = true;
      break;
    case SQLITE_CONSTRAINT_NOTNULL:
      what = QStringLiteral("o registro foi recusado porque deixa vazio um campo que a tabela exige");
      withDetail = true;
      break;
    default: break;
  }
  if (what.isEmpty()) {
    switch (code & 0xFF) {
      case SQLITE_NOTADB: what = QStringLiteral("o arquivo não é um banco de dados"); break;
      case SQLITE_CORRUPT: what = QStringLiteral("o banco de dados está danificado"); break;
      case SQLITE_CANTOPEN: what = QStringLiteral("o arquivo não pode ser aberto"); break;
      case SQLITE_READONLY:
        what = QStringLiteral("o banco de dados não pode ser alterado porque o arquivo ou a pasta dele não permite gravação");
        break;
      case SQLITE_PERM:
      case SQLITE_AUTH: what = QStringLiteral("acesso negado"); break;
      case SQLITE_BUSY:
      case SQLITE_LOCKED: what = QStringLiteral("o banco de dados está em uso por outro programa"); break;
      case SQLITE_FULL: what = QStringLiteral("o disco está cheio"); break;
      case SQLITE_IOERR: what = QStringLiteral("erro de leitura ou gravação no disco"); break;
      case SQLITE_NOMEM: what = QStringLiteral("falta memória"); break;
      case SQLITE_TOOBIG: what = QStringLiteral("valor grande demais"); break;
      case SQLITE_INTERRUPT:
      case SQLITE_ABORT: what = QStringLiteral("a operação foi interrompida"); break;
      case SQLITE_MISMATCH: what = QStringLiteral("o valor não é do tipo do campo"); break;
      case SQLITE_CONSTRAINT:
        what = QStringLiteral("o registro foi recusado pelas regras da tabela");
        withDetail = true;
        break;
      default:
        what = QStringLiteral("erro do banco de dados");
        withDetail = true;
        break;
    }
  }
  if (withDetail && detail && *detail) what += QStringLiteral(" (%1)").arg(QString::fromUtf8(detail));
  return what;
}

int PrepareInFileOrder(sqlite3* db, const char* select, sqlite3_stmt** statement) {
  const QByteArray ordered = QByteArray(select) + " ORDER BY rowid";
  const int rc = sqlite3_prepare_v2(db, ordered.constData(), -1, statement, nullptr);
  return rc == SQLITE_OK ? rc : sqlite3_prepare_v2(db, select, -1, statement, nullptr);
}

bool IsCatalogueFile(const QString& path) {
  const QFileInfo info(path);
  return !path.isEmpty() && info.isFile() && info.isReadable();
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
  const int rc = sqlite3_open_v2(host::platform::SqliteFileName(path).constData(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    failure_ = rc;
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

bool Database::Create(const QString& path, QString* error, const char* vfs) {
  Close();
  const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, vfs);
  if (rc != SQLITE_OK || QFileInfo(path).size() != 0) {
    failure_ = rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
    SetError(error, QStringLiteral("não foi possível criar %1: %2")
                        .arg(path, DescribeSqliteError(failure_, db_ ? sqlite3_errmsg(db_) : nullptr)));
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  path_ = path;
  sqlite3_extended_result_codes(db_, 1);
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
    failure_ = sqlite3_extended_errcode(db_);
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

bool TakeOverFile(const QString& original, const QString& copy, QString* error) {
  // What the system keeps of the old file beside its contents (mode and owner, or
  // attributes), and the contents on disk.
  host::platform::FileError failure;
  if (host::platform::TakeOverFile(original, copy, &failure)) return true;
  SetError(error, QStringLiteral("não foi possível gravar %1: %2").arg(copy, failure.why));
  return false;
}

}  // namespace catalogue
