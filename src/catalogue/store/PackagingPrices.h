#pragma once
// The prices of the 1 L can (`Lata`) and of the 3.6 L gallon (`Galao`) in the first row
// of the table `Embalagem`.
#include <QString>
#include <optional>

#include "catalogue/pricing/Currency.h"
#include "catalogue/run/RunLock.h"

namespace catalogue {

class Database;

struct PackagingPrices {
  std::optional<Currency> lata;  // nothing when the table is empty or the field has no value
  std::optional<Currency> galao;
};

// Reads the first row of `Embalagem` through the open `db`; false when it has no such table.
bool ReadPackagingPrices(Database& db, PackagingPrices* prices, QString* error = nullptr);

// Reads the first row of `Embalagem` in `database`.
bool LoadPackagingPrices(const QString& database, PackagingPrices* prices, QString* error = nullptr);

// Writes both prices to the first row, adding it only when the table is empty. Holds the
// catalogue's RunLock while it writes, waiting up to `lockWaitMs` for an import run or
// another save to end: a save in the middle of a run would be lost to its compaction.
bool SavePackagingPrices(const QString& database, Currency lata, Currency galao, QString* error = nullptr,
                         int lockWaitMs = RunLock::kDefaultWaitMs);

}  // namespace catalogue
