#include "catalogue/history/Replace.h"

#include <QFile>

#include "catalogue/history/History.h"
#include "catalogue/store/CatalogueDigest.h"
#include "catalogue/store/CatalogueSwap.h"
#include "catalogue/store/Schema.h"

namespace catalogue::history {

bool ReplaceCatalogue(const QString& database, CatalogueHold* hold, const Replacement& r, Replaced* out,
                      QString* error) {
  Replaced result;
  const QString pending = PendingCopyPath(database);
  const bool held = hold && hold->IsHeld();
  if (held) {
    // What the catalogue that goes is, read through the hold: no other writer meanwhile.
    Facts& old = result.old;
    QString why;
    // Its digest comes from its description while that still fits it (the rows of every
    // refilled table counted as they were when it was made): reading a million rows
    // again would cost the import half its time. Otherwise it is read here.
    // Its rows were counted for that, under the hold: not counted again.
    KnownRows counted;
    const auto known = FittingFacts(database, nullptr, &counted);
    old.digest = !r.heldDigest.isEmpty()                   ? r.heldDigest
                 : known && !known->digest.isEmpty()       ? known->digest
                                                           : CatalogueDigest(hold->Handle(), "main", &why);
    if (old.digest.isEmpty() || !ReadContents(hold->Db(), &old, &why, known ? counted : KnownRows())) {
      if (error) *error = QStringLiteral("não foi possível ler o catálogo %1: %2").arg(database, why);
      return false;
    }
    if (known && known->digest == old.digest) {
      old.made = known->made;
      old.firstMade = known->firstMade;
      old.productsPerBrand = known->productsPerBrand;
    }
    Description kept;
    kept.facts = old;
    kept.replacedBy = r.replacing;
    // Written before the copy exists: it belongs to the pending copy whatever its stamp.
    if (!WriteDescription(pending, kept, false, &why)) QFile::remove(DescriptionPath(pending));
  }
  QString why;
  if (!SwapIn(database, r.work, RefilledTables(), pending, held ? hold : nullptr, &why)) {
    QFile::remove(DescriptionPath(pending));
    if (error) *error = why;
    return false;
  }
  // The new catalogue is in place: from here on nothing fails the run.
  Description now;
  now.facts = r.made;
  if (!WriteDescription(database, now, false)) QFile::remove(DescriptionPath(database));
  result.kept = held;
  if (held && !Settle(database, true, r.made.digest, &why)) {
    result.late = QStringLiteral("a cópia do catálogo substituído ficou em %1 e entra no histórico na próxima "
                                 "importação ou restauração (%2)")
                      .arg(pending, why);
  }
  if (out) *out = result;
  return true;
}

}  // namespace catalogue::history
