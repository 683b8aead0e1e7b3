/*
 * Reads and writes the can and gallon prices in the first row of Embalagem through Table. Loading
 * uses a connection of its own. Saving first checks that the file exists, then holds the RunLock,
 * opens the catalogue, edits the first row or adds one when there is none, sets both prices and
 * writes them with Update.
 */
#include "catalogue/store/PackagingPrices.h"

#include <QFileInfo>

#include "catalogue/store/Database.h"
#include "catalogue/store/Table.h"

namespace catalogue {
namespace {
const QString kTable = QStringLiteral("Embalagem");
}

bool ReadPackagingPrices(Database& db, PackagingPrices* prices, QString* error) {
  Table table;
  if (!table.Open(db, kTable, error)) return false;
  *prices = {};
  if (!table.Eof()) {
    prices->lata = table.CurrencyValue(table.FieldIndex(u"Lata"));
    prices->galao = table.CurrencyValue(table.FieldIndex(u"Galao"));
  }
  return true;
}

bool LoadPackagingPrices(const QString& database, PackagingPrices* prices, QString* error) {
  Database db;
  return db.Open(database, error) && ReadPackagingPrices(db, prices, error);
}

bool SavePackagingPrices(const QString& database, Currency lata, Currency galao, QString* error, int lockWaitMs) {
  // A missing database is reported as such, not as a lock that cannot be made beside it.
  if (!QFileInfo::exists(database)) {
    if (error) *error = QStringLiteral("o banco de dados %1 não foi encontrado").arg(QFileInfo(database).fileName());
    return false;
  }
  // Declared before db and table, the lock is destroyed after them, so it is released only once
  // the connection has closed.
  RunLock lock(database);
  if (!lock.Acquire(lockWaitMs, error)) return false;
  Database db;
  Table table;
  if (!db.Open(database, error) || !table.Open(db, kTable, error)) return false;
  // AddNew runs only on an empty table, so a table with rows never gains a second row from this
  // call.
  const bool started = table.Eof() ? table.AddNew(error) : table.Edit(error);
  // Evaluation stops at the first failing step, and `error` then holds that step's reason.
  return started && table.SetCurrency(table.FieldIndex(u"Lata"), lata, error) &&
         table.SetCurrency(table.FieldIndex(u"Galao"), galao, error) && table.Update(error);
}

}  // namespace catalogue
