/*
 * Puts a kept copy back as the catalogue. Find picks an entry of List by its 1-based number.
 * Restore first settles any pending copy, then finds the chosen entry again in the fresh list,
 * checks that the catalogue may be replaced and that the copy is whole and unchanged, and builds a
 * work file from it. That work file goes to ReplaceCatalogue with a Restore event, so the replaced
 * catalogue becomes the newest kept copy. On any failure after the hold is taken, the work file is
 * discarded and removed.
 */
#include "catalogue/history/HistoryRestore.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include "catalogue/history/Replace.h"
#include "catalogue/run/Backup.h"
#include "catalogue/run/RunMark.h"
#include "catalogue/store/CatalogueDigest.h"
#include "catalogue/store/CatalogueSwap.h"
#include "catalogue/store/Database.h"
#include "catalogue/store/Schema.h"
#include "catalogue/store/WorkCatalogue.h"
#include "host/core/Platform.h"

namespace catalogue::history {
namespace {

void SetError(QString* error, const QString& text) {
  if (error) *error = text;
}

// Marks a failure as having left the catalogue as it was; used for every refusal made before the
// swap.
QString Unchanged(const QString& why) { return QStringLiteral("%1; o catálogo não foi alterado").arg(why); }

// The entry of `entries` that holds what `chosen` held.
const Entry* Same(const QList<Entry>& entries, const Entry& chosen) {
  // With a known digest, any entry holding the same rows matches, wherever it now lies. Without
  // one, path, replacement date and row counts must all match, so a copy moved under a dated name
  // by Settle is then not found.
  for (const Entry& e : entries) {
    if (!chosen.facts.digest.isEmpty() ? e.facts.digest == chosen.facts.digest
                                       : e.path == chosen.path && e.replacedBy.when == chosen.replacedBy.when &&
                                             e.facts.tables == chosen.facts.tables)
      return &e;
  }
  return nullptr;
}

// Opens the copy for reading and makes sure it is whole and still holds the rows it was
// kept with; its digest in `digest`.
bool CheckCopy(const Entry& e, QByteArray* digest, QString* error) {
  // `db` may be set even when opening fails, which is why it is closed below in every case and its
  // message read only when non-null.
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(host::platform::SqliteFileName(e.path).constData(), &db,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  QString why;
  if (rc == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    QString result;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    // quick_check yields the single row "ok" when it finds nothing wrong; any other text, or no
    // row at all, counts as damage.
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW)
      result = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (result != u"ok") {
      why = QStringLiteral("a cópia está danificada (%1)")
                .arg(result.isEmpty() ? DescribeSqliteError(rc, sqlite3_errmsg(db)) : result.left(200));
    } else {
      *digest = CatalogueDigest(db, "main", &why);
      // The stored digest is compared only when both sides have one, so a copy with no recorded
      // digest passes on its integrity check alone.
      if (!digest->isEmpty() && !e.facts.digest.isEmpty() && *digest != e.facts.digest)
        why = QStringLiteral("a cópia %1 mudou desde que foi guardada").arg(e.path);
    }
  } else {
    why = QStringLiteral("não foi possível abrir a cópia %1: %2").arg(e.path, DescribeSqliteError(rc, db ? sqlite3_errmsg(db) : nullptr));
  }
  sqlite3_close_v2(db);
  // An empty digest with no reason given still refuses the copy, since the restore's description
  // needs it.
  if (why.isEmpty() && digest->isEmpty()) why = QStringLiteral("a cópia %1 não pôde ser lida").arg(e.path);
  if (!why.isEmpty()) SetError(error, Unchanged(why));
  return why.isEmpty();
}

}  // namespace

std::optional<Entry> Find(const QString& database, int number, QString* error) {
  const QList<Entry> entries = List(database);
  // Example: asking for number 3 with two copies listed gives "não há a cópia 3 no histórico (há
  // 2)".
  if (number >= 1 && number <= entries.size()) return entries[number - 1];
  SetError(error, entries.isEmpty() ? QStringLiteral("não há cópia do catálogo para restaurar (%1 não existe)")
                                          .arg(BackupPath(database))
                                    : QStringLiteral("não há a cópia %1 no histórico (há %2)").arg(number).arg(entries.size()));
  return std::nullopt;
}

bool Restore(const QString& database, int number, Restored* restored, QString* error, const QString& workName) {
  Settle(database, false);
  const auto entry = Find(database, number, error);
  return entry && Restore(database, *entry, restored, error, workName);
}

bool Restore(const QString& database, const Entry& chosen, Restored* restored, QString* error,
             const QString& workName) {
  // What a run killed midway left is put in order first; the list may change with it.
  Settle(database, false);
  const QList<Entry> entries = List(database);
  const Entry* found = Same(entries, chosen);
  if (!found) {
    SetError(error, Unchanged(QStringLiteral("a cópia escolhida (de %1) mudou ou não está mais no histórico")
                                  .arg(FormatBackupDate(chosen.replacedBy.when))));
    return false;
  }
  QString why;
  if (QFileInfo::exists(database) && !CatalogueMayBeReplaced(database, &why)) {
    SetError(error, why);
    return false;
  }
  Restored result;
  result.entry = *found;
  QByteArray digest;
  if (!CheckCopy(*found, &digest, error)) return false;

  const QString work = WorkFilePath(database, workName);
  const QString target = CatalogueTarget(database);
  // The catalogue that is replaced is kept, unless there is none or it is no longer a
  // database; any other failure to hold it (another program writing it) changes nothing.
  CatalogueHold hold;
  // Holding fails the restore only for an existing database; a missing or non-database catalogue
  // goes on unheld, and it is then not kept (replacedKept false).
  if (QFileInfo::exists(database) && !hold.Take(database, &why) && !hold.NotADatabase()) {
    SetError(error, Unchanged(QStringLiteral("não foi possível usar %1: %2").arg(database, why)));
    return false;
  }
  WorkCatalogue built;
  bool ok;
  // Held: refilled tables come from the copy in the catalogue's schema, other tables from the
  // catalogue. Unheld: the copy is written whole with the target's permissions.
  if (hold.IsHeld()) {
    // The copy's rows in the catalogue's own schema, the other tables as they are now.
    ok = built.Create(database, work, RefilledTables(), &why) && built.FillFrom(found->path, &why) &&
         built.Finish(&why);
  } else {
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(host::platform::SqliteFileName(found->path).constData(), &copy,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    const QFileDevice::Permissions mode = QFileInfo::exists(target) ? QFile::permissions(target) : QFileDevice::Permissions();
    ok = rc == SQLITE_OK && WriteDatabaseCopy(copy, work, mode, &why);
    // The open failed, so `why` is rebuilt from the open's code rather than from the copy writer.
    if (rc != SQLITE_OK) why = DescribeSqliteError(rc, nullptr);
    sqlite3_close_v2(copy);
    if (ok && QFileInfo::exists(target)) ok = TakeOverFile(target, work, &why);
  }
  Replacement r;
  r.work = work;
  r.made.made = {Event::Kind::Restore, QDateTime::currentDateTime(), {}, {}};
  // Origin keeps the original import when the copy was itself made by a restore, so restoring
  // again still names that import.
  r.made.firstMade = found->facts.Origin();
  r.made.digest = digest;
  r.made.productsPerBrand = found->facts.productsPerBrand;
  // The replaced catalogue's description records this same restore as what replaced it.
  r.replacing = r.made.made;
  if (ok) {
    Database made;
    // Rows per table and packaging prices are read from the finished work file, so packaging
    // reflects what the unheld or held build left there.
    ok = made.Open(work, &why) && ReadContents(made, &r.made, &why);
  }
  history::Replaced replaced;
  if (ok) ok = ReplaceCatalogue(database, &hold, r, &replaced, &why);
  // Released on both outcomes, before the work file is discarded.
  hold.Release();
  if (!ok) {
    // ReplaceCatalogue leaves the work file on failure; it is removed here.
    built.Discard();
    QFile::remove(work);
    SetError(error, Unchanged(why));
    return false;
  }
  // The run mark is cleared only once the new catalogue is in place.
  ClearRunMark(database);
  result.facts = r.made;
  result.replacedKept = replaced.kept;
  result.late = replaced.late;
  if (restored) *restored = result;
  return true;
}

}  // namespace catalogue::history
