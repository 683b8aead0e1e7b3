#include "catalogue/store/WorkCatalogue.h"

#include "catalogue/store/CatalogueDigest.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include "catalogue/store/FileSync.h"
#include "catalogue/store/Schema.h"
#include "catalogue/store/WorkFileVfs.h"

namespace catalogue {
namespace {

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

QString Text(sqlite3_stmt* st, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
  return text ? QString::fromUtf8(text) : QString();
}

// Runs `sql` with `args` bound in order and hands every row to `row`.
template <typename Row>
int Query(sqlite3* db, const QByteArray& sql, const QStringList& args, Row&& row) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &st, nullptr);
  for (int i = 0; rc == SQLITE_OK && i < args.size(); ++i) {
    const QByteArray arg = args[i].toUtf8();
    rc = sqlite3_bind_text(st, i + 1, arg.constData(), static_cast<int>(arg.size()), SQLITE_TRANSIENT);
  }
  while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    row(st);
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Exec(sqlite3* db, const QByteArray& sql, const QStringList& args = {}) {
  return Query(db, sql, args, [](sqlite3_stmt*) {});
}

// The settings of a database file that a new file must take before its first table.
struct FileSettings {
  int pageSize = 0;
  int autoVacuum = 0;
  QString encoding;
  qint64 userVersion = 0;
  qint64 applicationId = 0;
};

bool IsUniqueIndex(const QString& sql) {
  return sql.simplified().startsWith(QLatin1String("CREATE UNIQUE INDEX"), Qt::CaseInsensitive);
}

}  // namespace

QString WorkFilePath(const QString& database, const QString& workName) {
  const QFileInfo info(database);
  const QString folder = info.isSymLink() && !info.canonicalFilePath().isEmpty()
                             ? QFileInfo(info.canonicalFilePath()).absolutePath()
                             : info.absolutePath();
  return folder + u'/' + QFileInfo(workName).fileName();
}

WorkCatalogue::~WorkCatalogue() { db_.Close(); }

bool WorkCatalogue::Create(const QString& database, const QString& work, const QStringList& refilled,
                           QString* error) {
  database_ = database;
  work_ = work;
  refilledNow_.clear();
  writtenRows_.clear();
  refilled_ = refilled;
  schema_.clear();
  QSet<QString> refilledTables;
  for (const QString& table : refilled) refilledTables.insert(table.toCaseFolded());

  // What the catalogue is, read in one read transaction: its settings, its schema in
  // the order it was made, and the counters of its AUTOINCREMENT tables.
  FileSettings settings;
  QList<std::pair<QString, qint64>> sequences;
  {
    Database old;
    QString why;
    if (!old.Open(database, &why)) {
      SetError(error, QStringLiteral("não foi possível abrir %1: %2").arg(database, why));
      return false;
    }
    sqlite3* h = old.Handle();
    int rc = Exec(h, "BEGIN");
    auto integer = [&](const char* pragma, auto* into) {
      if (rc == SQLITE_OK) rc = Query(h, pragma, {}, [&](sqlite3_stmt* st) {
        *into = static_cast<std::remove_pointer_t<decltype(into)>>(sqlite3_column_int64(st, 0));
      });
    };
    integer("PRAGMA page_size", &settings.pageSize);
    integer("PRAGMA auto_vacuum", &settings.autoVacuum);
    integer("PRAGMA user_version", &settings.userVersion);
    integer("PRAGMA application_id", &settings.applicationId);
    if (rc == SQLITE_OK) rc = Query(h, "PRAGMA encoding", {}, [&](sqlite3_stmt* st) { settings.encoding = Text(st, 0); });
    bool hasSequence = false;
    if (rc == SQLITE_OK) {
      rc = Query(h,
                 "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid", {},
                 [&](sqlite3_stmt* st) {
                   const QString name = Text(st, 1);
                   if (name == u"sqlite_sequence") hasSequence = true;
                   if (name.startsWith(QLatin1String("sqlite_"))) return;  // the engine's own tables
                   schema_.append({Text(st, 0), name, Text(st, 2), Text(st, 3)});
                 });
    }
    if (rc == SQLITE_OK && hasSequence) {
      rc = Query(h, "SELECT name, seq FROM sqlite_sequence", {},
                 [&](sqlite3_stmt* st) { sequences.append({Text(st, 0), sqlite3_column_int64(st, 1)}); });
    }
    const QString readError = rc == SQLITE_OK ? QString() : DescribeSqliteError(rc, sqlite3_errmsg(h));
    Exec(h, "COMMIT");
    if (!readError.isEmpty()) {
      SetError(error, QStringLiteral("não foi possível ler o banco de dados %1: %2").arg(database, readError));
      return false;
    }
  }

  // A work file left by a run that was killed belongs to nobody.
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(work + QLatin1String(suffix));
  if (!db_.Create(work, error, WorkFileVfsName())) return false;
  sqlite3* h = db_.Handle();
  // The journal is kept in memory, where a refused row or a failed statement is undone
  // as on any database; a new file has almost nothing in it to journal, and nobody reads
  // the file before it is complete and flushed once, so no flush per transaction.
  int rc = Exec(h, QByteArray("PRAGMA page_size = ") + QByteArray::number(settings.pageSize));
  if (rc == SQLITE_OK) rc = Exec(h, QByteArray("PRAGMA auto_vacuum = ") + QByteArray::number(settings.autoVacuum));
  if (rc == SQLITE_OK && !settings.encoding.isEmpty())
    rc = Exec(h, "PRAGMA encoding = '" + settings.encoding.toLatin1() + "'");
  if (rc == SQLITE_OK) rc = Exec(h, "PRAGMA journal_mode = MEMORY");
  if (rc == SQLITE_OK) rc = Exec(h, "PRAGMA synchronous = OFF");
  if (rc == SQLITE_OK) rc = Exec(h, "BEGIN");
  if (rc == SQLITE_OK) rc = Exec(h, "PRAGMA user_version = " + QByteArray::number(settings.userVersion));
  if (rc == SQLITE_OK) rc = Exec(h, "PRAGMA application_id = " + QByteArray::number(settings.applicationId));
  // Every table now; of the tables the import refills, the unique indexes (a row they
  // refuse is refused as it is written) and the triggers (they act on the rows written).
  // A table made with a virtual one is made by it, hence "IF NOT EXISTS" in effect.
  for (Entry& entry : schema_) {
    if (rc != SQLITE_OK) break;
    const bool refilledTable = refilledTables.contains(entry.table.toCaseFolded());
    const bool now = entry.type == u"table" ||
                     (refilledTable && ((entry.type == u"index" && IsUniqueIndex(entry.sql)) || entry.type == u"trigger"));
    if (!now) continue;
    bool exists = false;
    rc = Query(h, "SELECT 1 FROM sqlite_master WHERE name = ?1", {entry.name}, [&](sqlite3_stmt*) { exists = true; });
    if (rc == SQLITE_OK && !exists) rc = Exec(h, entry.sql.toUtf8());
    entry.made = true;
  }
  for (const auto& [name, seq] : sequences) {
    if (rc != SQLITE_OK) break;
    rc = Exec(h, "INSERT INTO sqlite_sequence(name, seq) VALUES (?1, " + QByteArray::number(seq) + ")", {name});
  }
  if (rc == SQLITE_OK) rc = Exec(h, "COMMIT");
  if (rc != SQLITE_OK) {
    SetError(error, QStringLiteral("não foi possível criar %1: %2").arg(work, DescribeSqliteError(rc, sqlite3_errmsg(h))));
    Discard();
    return false;
  }
  // A larger page cache lets the rows reach the file in long runs of pages.
  db_.Execute("PRAGMA cache_size = -8192");
  // The rows of the refilled tables are digested as they are written.
  written_.Start(h, RefilledTables());
  if (refilled != RefilledTables()) written_.Stop();  // that digest is of RefilledTables()
  db_.SetWrittenDigest(&written_);
  return true;
}

QByteArray WorkCatalogue::RowsDigest(QString* error) {
  const QByteArray digest = written_.Result();
  return digest.isEmpty() ? CatalogueDigest(db_.Handle(), "main", error) : digest;
}

bool WorkCatalogue::CopyKeptRows(QString* error) {
  sqlite3* h = db_.Handle();
  int rc = Exec(h, "ATTACH DATABASE ?1 AS old", {database_});
  if (rc == SQLITE_OK) rc = Exec(h, "BEGIN");
  QStringList kept;
  for (const Entry& entry : schema_) {
    if (rc != SQLITE_OK) break;
    if (entry.type != u"table" || refilledNow_.contains(entry.name.toCaseFolded())) continue;
    if (entry.sql.simplified().startsWith(QLatin1String("CREATE VIRTUAL TABLE"), Qt::CaseInsensitive)) continue;
    // The table's triggers do not act on a copy of its own rows.
    for (Entry& trigger : schema_) {
      if (rc == SQLITE_OK && trigger.type == u"trigger" && trigger.made &&
          trigger.table.compare(entry.name, Qt::CaseInsensitive) == 0) {
        rc = Exec(h, "DROP TRIGGER main." + QuoteIdentifier(trigger.name));
        trigger.made = false;
      }
    }
    QByteArrayList columns;
    if (rc == SQLITE_OK) {
      rc = Query(h, "SELECT name FROM pragma_table_info(?1, 'old')", {entry.name},
                 [&](sqlite3_stmt* st) { columns << QuoteIdentifier(Text(st, 0)); });
    }
    if (rc != SQLITE_OK || columns.isEmpty()) continue;
    const QByteArray table = QuoteIdentifier(entry.name);
    // Rows keep their row ids, where the table has them: other programs may rely on them.
    sqlite3_stmt* probe = nullptr;
    const QByteArray probeSql = "SELECT rowid FROM old." + table + " LIMIT 0";
    const bool rowids = sqlite3_prepare_v2(h, probeSql.constData(), -1, &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    const QByteArray list = columns.join(", ");
    const QByteArray into = rowids ? "rowid, " + list : list;
    rc = Exec(h, "DELETE FROM main." + table);
    if (rc == SQLITE_OK)
      rc = Exec(h, "INSERT INTO main." + table + " (" + into + ") SELECT " + into + " FROM old." + table);
    kept << entry.name;
  }
  // Their AUTOINCREMENT counters go on from where they stood.
  bool sequences = false;
  if (rc == SQLITE_OK) {
    rc = Query(h, "SELECT 1 FROM old.sqlite_master WHERE name = 'sqlite_sequence'", {},
               [&](sqlite3_stmt*) { sequences = true; });
  }
  for (const QString& table : kept) {
    if (rc != SQLITE_OK || !sequences) break;
    rc = Exec(h, "DELETE FROM main.sqlite_sequence WHERE name = ?1", {table});
    if (rc == SQLITE_OK)
      rc = Exec(h, "INSERT INTO main.sqlite_sequence(name, seq) SELECT name, seq FROM old.sqlite_sequence WHERE name = ?1",
                {table});
  }
  const QString why = rc == SQLITE_OK ? QString() : DescribeSqliteError(rc, sqlite3_errmsg(h));
  if (rc == SQLITE_OK) rc = Exec(h, "COMMIT");
  if (rc != SQLITE_OK && !why.isEmpty()) Exec(h, "ROLLBACK");
  Exec(h, "DETACH DATABASE old");
  if (rc != SQLITE_OK) {
    SetError(error, QStringLiteral("não foi possível copiar as tabelas de %1: %2")
                        .arg(database_, why.isEmpty() ? DescribeSqliteError(rc, sqlite3_errmsg(h)) : why));
    return false;
  }
  return true;
}

bool WorkCatalogue::FillFrom(const QString& copy, QString* error) {
  sqlite3* h = db_.Handle();
  int rc = Exec(h, "ATTACH DATABASE ?1 AS copia", {copy});
  if (rc == SQLITE_OK) rc = Exec(h, "BEGIN");
  for (const QString& table : refilled_) {
    if (rc != SQLITE_OK) break;
    NoteRefilled(table);
    QByteArrayList columns;
    rc = Query(h,
               "SELECT n.name FROM pragma_table_info(?1, 'main') AS n "
               "JOIN pragma_table_info(?1, 'copia') AS c ON c.name = n.name COLLATE NOCASE",
               {table}, [&](sqlite3_stmt* st) { columns << QuoteIdentifier(Text(st, 0)); });
    if (rc != SQLITE_OK || columns.isEmpty()) continue;
    const QByteArray t = QuoteIdentifier(table);
    const QByteArray list = "rowid, " + columns.join(", ");
    rc = Exec(h, "INSERT INTO main." + t + " (" + list + ") SELECT " + list + " FROM copia." + t);
  }
  const QString why = rc == SQLITE_OK ? QString() : DescribeSqliteError(rc, sqlite3_errmsg(h));
  if (rc == SQLITE_OK) rc = Exec(h, "COMMIT");
  if (rc != SQLITE_OK && !sqlite3_get_autocommit(h)) Exec(h, "ROLLBACK");
  Exec(h, "DETACH DATABASE copia");
  if (rc != SQLITE_OK) {
    SetError(error, QStringLiteral("não foi possível copiar as tabelas de %1: %2")
                        .arg(copy, why.isEmpty() ? DescribeSqliteError(rc, sqlite3_errmsg(h)) : why));
    return false;
  }
  return true;
}

bool WorkCatalogue::Finish(QString* error) {
  if (!db_.IsOpen()) {
    SetError(error, QStringLiteral("o arquivo %1 não está aberto").arg(work_));
    return false;
  }
  writtenRows_ = written_.Rows();
  written_.Stop();
  db_.SetWrittenDigest(nullptr);
  if (!CopyKeptRows(error)) return false;
  sqlite3* h = db_.Handle();
  int rc = Exec(h, "BEGIN");
  for (Entry& entry : schema_) {
    if (rc != SQLITE_OK) break;
    if (entry.made) continue;
    bool exists = false;
    rc = Query(h, "SELECT 1 FROM sqlite_master WHERE name = ?1", {entry.name}, [&](sqlite3_stmt*) { exists = true; });
    if (rc == SQLITE_OK && !exists) rc = Exec(h, entry.sql.toUtf8());
    entry.made = true;
  }
  if (rc == SQLITE_OK) rc = Exec(h, "COMMIT");
  if (rc != SQLITE_OK) {
    SetError(error, QStringLiteral("não foi possível completar %1: %2").arg(work_, DescribeSqliteError(rc, sqlite3_errmsg(h))));
    return false;
  }
  db_.Close();
  // The new catalogue takes the old one's mode and owner, and is on disk, before it
  // takes the catalogue's name.
  const QFileInfo info(database_);
  return TakeOverFile(info.isSymLink() ? info.canonicalFilePath() : database_, work_, error);
}

void WorkCatalogue::Discard() {
  written_.Stop();
  db_.SetWrittenDigest(nullptr);
  db_.Close();
  if (work_.isEmpty()) return;
  for (const char* suffix : {"", "-journal"}) QFile::remove(work_ + QLatin1String(suffix));
}

}  // namespace catalogue
