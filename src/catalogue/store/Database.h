#pragma once
// The catalogue database file on SQLite: opening an existing file (the catalogue is
// never created by opening it), plain statements and transactions. Failures come back as
// false with a Portuguese reason.
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace catalogue {

class WrittenDigest;

class Database {
 public:
  Database() = default;
  ~Database() { Close(); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens an existing database file for reading and writing; a missing file or one that
  // is not a database is an error.
  bool Open(const QString& path, QString* error = nullptr);
  // Makes a new, empty database file at `path` (an import's work file) through the
  // engine's file layer `vfs` (the default one when null); refuses a file that is
  // already there.
  bool Create(const QString& path, QString* error = nullptr, const char* vfs = nullptr);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  const QString& Path() const { return path_; }
  sqlite3* Handle() const { return db_; }

  bool Execute(const char* sql, QString* error = nullptr);

  // The digest that follows the rows Table writes into this connection (a work file's),
  // or null; the caller keeps it alive while it is set.
  void SetWrittenDigest(WrittenDigest* digest) { written_ = digest; }
  WrittenDigest* Written() const { return written_; }

  // An immediate transaction: a database that another program is writing is found here,
  // before anything is changed.
  bool Begin(QString* error = nullptr);
  // Fails, among other reasons, when the engine has already undone the transaction
  // after an error (a full disk, for instance).
  bool Commit(QString* error = nullptr);
  bool InTransaction() const;

  // The Portuguese reason of the database's last failure.
  QString LastError() const;
  // The engine's result code of the last failure of Open, Create or Execute.
  int FailureCode() const { return failure_; }

 private:
  sqlite3* db_ = nullptr;
  QString path_;
  int failure_ = 0;
  WrittenDigest* written_ = nullptr;
};

// True when `path` leads to a regular file that this process may read and write: the
// catalogue is looked at here, never opened outside the database engine.
bool IsCatalogueFile(const QString& path);

// Prepares `select` (a plain SELECT of one table) so that it returns the rows in the order
// they were written, by row id; a table without row ids keeps no such order and is read
// as it stands. The engine's result code.
int PrepareInFileOrder(sqlite3* db, const char* select, sqlite3_stmt** statement);

// A column name or table name quoted for SQL.
QByteArray QuoteIdentifier(const QString& name);

// Why an engine call failed, in Portuguese; the engine's own words follow in parentheses
// only where they help support (the rule that refused a row, an unexpected failure).
QString DescribeSqliteError(int code, const char* detail);

// Gives `copy` the mode and, where this process may set it, the owner of `original`
// (the other programs of the suite open the catalogue under their own users), then
// makes its contents durable. `copy` must not be open in the engine.
bool TakeOverFile(const QString& original, const QString& copy, QString* error = nullptr);

}  // namespace catalogue
