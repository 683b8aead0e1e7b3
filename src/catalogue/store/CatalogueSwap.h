#pragma once
// Putting a complete new catalogue file in the place of the catalogue in one step, the
// catalogue that it replaces kept beside it (an import's new catalogue, a restore's
// copy). Only the database engine ever opens the catalogue's file: a descriptor of it
// closed anywhere else in the process would drop the engine's locks on it.
#include <QFileDevice>
#include <QString>
#include <QStringList>

#include "catalogue/store/Database.h"

struct sqlite3;

namespace catalogue {

// Holds the catalogue against the writes of other programs from before the catalogue it
// replaces is kept until the new catalogue is in place: an immediate transaction of the
// engine on it, which readers do not notice. A catalogue in WAL mode is first returned to
// a rollback journal, so that no WAL file of the old catalogue stays beside the new one.
class CatalogueHold {
 public:
  CatalogueHold();
  bool Take(const QString& database, QString* error = nullptr);
  // True when the catalogue could not be taken because it is not a database (missing
  // pages, another kind of file): such a file is replaced without being kept.
  bool NotADatabase() const { return notADatabase_; }
  bool IsHeld() const { return db_.InTransaction(); }
  sqlite3* Handle() const { return db_.Handle(); }
  Database& Db() { return db_; }
  void Release();
  ~CatalogueHold() { Release(); }

  // Where an open file cannot be renamed over (Windows), the held catalogue cannot be
  // replaced by a rename while the hold keeps it open, so the new rows are written into
  // it instead, in the hold's own transaction. The system decides; tests choose.
  bool ReplacesInPlace() const { return inPlace_; }
  void SetReplacesInPlace(bool inPlace) { inPlace_ = inPlace; }

 private:
  Database db_;
  bool notADatabase_ = false;
  bool inPlace_;
};

// The file the catalogue's name leads to: the target of a symbolic link, else the name.
QString CatalogueTarget(const QString& database);

// Puts `work` (complete and on disk) in the place of `database`, the catalogue it
// replaces kept under the name `kept`. With the catalogue held (`hold`):
//   1. the catalogue as it stands gets the name `kept` (a second name of its file, or,
//      where the volume has no hard links or the system cannot rename a held file, a copy
//      read through the engine, written as `kept`.tmp and renamed when whole); the folder
//      is flushed. Nothing else opens or closes the catalogue's file: a descriptor of it
//      closed in this process would drop the hold's locks.
//   2. `work` takes the catalogue's place: renamed over it in one step and the folder
//      flushed; or, in place (ReplacesInPlace), the rows of the `refilled` tables of
//      `work` replace the catalogue's in the hold's transaction, and `work` is removed.
// Until 2 is done every writer is kept out. When a step fails, the catalogue is as it
// was, `kept` is gone, and `error` says why. Without a hold (there is no catalogue, or
// it is not a database) `work` just takes its name and nothing is kept.
bool SwapIn(const QString& database, const QString& work, const QStringList& refilled, const QString& kept,
            CatalogueHold* hold, QString* error = nullptr);

// True when the catalogue `database` may be replaced: false, with `error` saying which
// and why in Portuguese, when its file is read-only (its owner keeps it as it is), when
// this user may not write it, or when its folder does not let the work file and the
// kept copy be made beside it.
bool CatalogueMayBeReplaced(const QString& database, QString* error = nullptr);

// True when `a` and `b` are names of one file (a hard link).
bool SameFile(const QString& a, const QString& b);
// Writes all of the main database of `source` to a new file `target`, on disk when this
// returns, with `mode` (when given). The file has no journal of its own: nobody reads it
// before it is renamed, and a kill leaves only a file that the next attempt removes.
bool WriteDatabaseCopy(sqlite3* source, const QString& target, QFileDevice::Permissions mode,
                       QString* error = nullptr);

}  // namespace catalogue
