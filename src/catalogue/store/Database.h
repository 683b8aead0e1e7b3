#pragma once
// The catalogue database file on SQLite: opening an existing file (never creating one),
// plain statements, transactions, and the compaction that replaces the file by a
// compacted copy. Failures come back as false with a Portuguese reason.
#include <QString>

struct sqlite3;

namespace catalogue {

class Database {
 public:
  Database() = default;
  ~Database() { Close(); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens an existing database file for reading and writing; a missing file or one that
  // is not a database is an error.
  bool Open(const QString& path, QString* error = nullptr);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  const QString& Path() const { return path_; }
  sqlite3* Handle() const { return db_; }

  bool Execute(const char* sql, QString* error = nullptr);

  // An immediate transaction: a database that another program is writing is found here,
  // before anything is changed.
  bool Begin(QString* error = nullptr);
  // Fails, among other reasons, when the engine has already undone the transaction
  // after an error (a full disk, for instance).
  bool Commit(QString* error = nullptr);
  bool InTransaction() const;

  // The Portuguese reason of the database's last failure.
  QString LastError() const;

 private:
  sqlite3* db_ = nullptr;
  QString path_;
};

// A column name or table name quoted for SQL.
QByteArray QuoteIdentifier(const QString& name);

// Why an engine call failed, in Portuguese; the engine's own words follow in parentheses
// only where they help support (the rule that refused a row, an unexpected failure).
QString DescribeSqliteError(int code, const char* detail);

// Writes a compacted copy of `database` to `compacted` and moves it over `database` in
// one step. A `compacted` file left from an interrupted run is removed first. On any
// failure `database` stays as it was and no partial copy is left behind.
bool CompactDatabase(const QString& database, const QString& compacted, QString* error = nullptr);

}  // namespace catalogue
