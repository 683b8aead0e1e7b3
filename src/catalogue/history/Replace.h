#pragma once
// The one way a new catalogue takes the catalogue's place, for an import and a restore
// alike: with the catalogue held, what it is gets written down (its digest, rows, packaging
// prices, and what made it, from its own description when that still fits it), it is kept
// under a temporary name, the new catalogue takes its place (CatalogueSwap), the new
// catalogue's description is written, and only then does the history change (Settle).
// Until the new catalogue is in place nothing of the history changes, and a failure
// leaves the catalogue and every kept copy as they were.
#include <QByteArray>
#include <QString>

#include "catalogue/history/Description.h"

namespace catalogue {
class CatalogueHold;
}

namespace catalogue::history {

struct Replacement {
  QString work;           // the new catalogue, complete and on disk
  Facts made;             // what the new catalogue is (made, digest, rows, products per brand)
  Event replacing;        // this import or restore: what the kept copy is replaced by
  QByteArray heldDigest;  // the held catalogue's digest when it is already known
};

struct Replaced {
  bool kept = false;  // the replaced catalogue joined the history (false: there was none, or no database)
  Facts old;          // what it was
  QString late;       // set when the new catalogue is in place but the history could not place the
                      // kept copy yet (the next run does): why, in Portuguese
};

// Puts `r.work` in place of `database`; `hold` holds the catalogue (or is not held: there
// is none, or it is not a database). The caller holds the RunLock. On failure the work
// file stays for the caller to remove, and `error` says why.
bool ReplaceCatalogue(const QString& database, CatalogueHold* hold, const Replacement& r, Replaced* out,
                      QString* error);

}  // namespace catalogue::history
