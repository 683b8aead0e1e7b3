#pragma once
// Catalogues that follow one another as imports replace them: generation N is told by
// its row of Tipos ("gN"), and each is put in place the way an import puts its own, the
// one it replaces joining the history.
#include <QDateTime>
#include <QFile>
#include <QtTest>

#include "TestSupport.h"
#include "catalogue/history/History.h"
#include "catalogue/history/Replace.h"
#include "catalogue/run/Backup.h"
#include "catalogue/store/CatalogueDigest.h"
#include "catalogue/store/CatalogueSwap.h"
#include "catalogue/store/Database.h"

namespace testing {

// Which generation the catalogue file `file` is.
inline QString Generation(const QString& file) {
  return Query(file, QStringLiteral("SELECT Descricao FROM Tipos")).join(u',');
}

// The description an import of the folders "/exportacoes/N/Cromavel/" and
// ".../Nuvarel/" gives the catalogue it makes.
inline catalogue::history::Event ImportOf(int generation) {
  return {catalogue::history::Event::Kind::Import, QDateTime::currentDateTime(),
          QStringLiteral("/exportacoes/%1/Cromavel/").arg(generation),
          QStringLiteral("/exportacoes/%1/Nuvarel/").arg(generation)};
}

// Puts the catalogue file `work` (complete) in place of `database` as an import of
// generation `generation` would, the catalogue it replaces joining the history. With
// `inPlace` it takes the way of a system that cannot rename a held file wherever it runs.
inline bool SwapInAsImport(const QString& database, const QString& work, int generation, bool inPlace = false,
                           QString* error = nullptr) {
  catalogue::history::Replacement r;
  r.work = work;
  r.made.made = ImportOf(generation);
  r.made.digest = catalogue::CatalogueFileDigest(work);
  r.made.productsPerBrand = std::array<qint64, 2>{generation, 0};
  r.replacing = r.made.made;
  {
    catalogue::Database made;
    if (!made.Open(work) || !catalogue::history::ReadContents(made, &r.made)) return false;
  }
  catalogue::CatalogueHold hold;
  if (inPlace) hold.SetReplacesInPlace(true);  // else this system's own way
  QString why;
  const bool ok = hold.Take(database, &why) && catalogue::history::ReplaceCatalogue(database, &hold, r, nullptr, &why);
  hold.Release();
  if (!ok) {
    QFile::remove(work);
    if (error) *error = why;
    else qWarning("%s", qPrintable(why));
  }
  return ok;
}

// Puts generation `generation` (its row of Tipos "gN") in place of `database`, whose
// work file is `work`.
inline bool ReplaceWithGeneration(const QString& database, const QString& work, int generation, bool inPlace = false,
                                  QString* error = nullptr) {
  QFile::remove(work);
  if (!QFile::copy(database, work)) return false;
  QFile::setPermissions(work, QFile::permissions(work) | QFileDevice::WriteOwner);
  Exec(work, QStringLiteral("DELETE FROM Tipos; INSERT INTO Tipos VALUES ('G', 'g%1')").arg(generation));
  return SwapInAsImport(database, work, generation, inPlace, error);
}

}  // namespace testing
