#pragma once
// Putting a complete new catalogue file in the place of the catalogue in one step, the
// catalogue that it replaces kept beside it (an import's new catalogue, a restore's
// copy). Only the database engine ever opens the catalogue's file: a descriptor of it
// closed anywhere else in the process would drop the engine's locks on it.
#include <QFileDevice>
#include <QString>
#include <functional>

#include "catalogue/store/Database.h"

struct sqlite3;

namespace catalogue {

// Holds the catalogue against the writes of other programs for the moment of a swap: an
// immediate transaction of the engine on it, which readers do not notice. A catalogue in
// WAL mode is first returned to a rollback journal, so that no WAL file of the old
// catalogue stays beside the new one.
class CatalogueHold {
 public:
  bool Take(const QString& database, QString* error = nullptr);
  // True when the catalogue could not be taken because it is not a database (missing
  // pages, another kind of file): such a file is replaced without being kept.
  bool NotADatabase() const { return notADatabase_; }
  bool IsHeld() const { return db_.InTransaction(); }
  sqlite3* Handle() const { return db_.Handle(); }
  void Release();
  ~CatalogueHold() { Release(); }

 private:
  Database db_;
  bool notADatabase_ = false;
};

// The file the catalogue's name leads to: the target of a symbolic link, else the name.
QString CatalogueTarget(const QString& database);

// Taken by SwapIn with the catalogue held, once the catalogue it replaces is complete and
// on disk under the temporary name `keptTemporary` (`kept` reads it) and before that name
// becomes the kept copy's: makes room for the new copy. False stops the swap, with the
// catalogue as it was; `error` says why.
using KeepStep = std::function<bool(const QString& keptTemporary, sqlite3* kept, QString* error)>;

// Puts `work` (complete and on disk) in the place of `database`. With the catalogue held
// (`hold`), the catalogue first becomes `keepAs` without a copy of its bytes (a hard link;
// a copy through the hold where the volume has no hard links), replacing an older
// `keepAs` in one step (after `beforeKeep`, when given); then `work` is renamed over the
// catalogue's file in one step and the folder is flushed. At no moment is there no catalogue. Without a hold (there is no
// catalogue, or it is not a database) `work` just takes its name.
bool SwapIn(const QString& database, const QString& work, const QString& keepAs, CatalogueHold* hold,
            QString* error = nullptr, const KeepStep& beforeKeep = {});

// Writes all of the main database of `source` to a new file `target`, on disk when this
// returns, with `mode` (when given). The file has no journal of its own: nobody reads it
// before it is renamed, and a kill leaves only a file that the next attempt removes.
bool WriteDatabaseCopy(sqlite3* source, const QString& target, QFileDevice::Permissions mode,
                       QString* error = nullptr);

}  // namespace catalogue
