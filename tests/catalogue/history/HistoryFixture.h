#pragma once
// Catalogues that follow one another as imports replace them: generation N is told by
// its row of Tipos ("gN"), and each is put in place by the swap an import uses, the one
// it replaces joining the history.
#include <QDateTime>
#include <QFile>
#include <QtTest>

#include "TestSupport.h"
#include "catalogue/history/History.h"
#include "catalogue/run/Backup.h"
#include "catalogue/store/CatalogueSwap.h"

namespace testing {

// Which generation the catalogue file `file` is.
inline QString Generation(const QString& file) {
  return Query(file, QStringLiteral("SELECT Descricao FROM Tipos")).join(u',');
}

// Puts generation `generation` in place of `database` (whose work file is `work`), kept
// as an import of the folders "/exportacoes/N/Cromavel/" and ".../Nuvarel/" would keep it.
inline bool ReplaceWithGeneration(const QString& database, const QString& work, int generation) {
  QFile::remove(work);
  if (!QFile::copy(database, work)) return false;
  Exec(work, QStringLiteral("DELETE FROM Tipos; INSERT INTO Tipos VALUES ('G', 'g%1')").arg(generation));
  catalogue::history::KeptBy by;
  by.when = QDateTime::currentDateTime();
  by.cromavelFolder = QStringLiteral("/exportacoes/%1/Cromavel/").arg(generation);
  by.nuvarelFolder = QStringLiteral("/exportacoes/%1/Nuvarel/").arg(generation);
  catalogue::CatalogueHold hold;
  QString why;
  const bool ok = hold.Take(database, &why) &&
                  catalogue::SwapIn(database, work, catalogue::BackupPath(database), &hold, &why,
                                    catalogue::history::Keeper(database, by));
  hold.Release();
  if (!ok) qWarning("%s", qPrintable(why));
  return ok;
}

}  // namespace testing
