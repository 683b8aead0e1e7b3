#pragma once
// Putting back one of the kept copies: an undo of the import that replaced it, not of the
// prices saved since. The tables an import refills come back from the copy; every other
// table (the packaging prices, any table another program keeps) stays as it is now, as an
// import carries it over. The new catalogue goes in place the way an import's does, the
// catalogue it replaces becoming the newest copy, so a restore can be undone as an import
// can. The copy is the one the user chose, found again by what it holds: one that
// changed or went away meanwhile is not restored.
#include <QString>

#include "catalogue/history/History.h"

namespace catalogue::history {

struct Restored {
  Entry entry;                // the copy put back, as the history listed it
  Facts facts;                // what the catalogue is now
  bool replacedKept = false;  // false: the replaced file was missing or not a database and was not kept
  QString late;               // see Replaced::late
};

// Restores the copy `chosen`, an entry of List(database) as the user saw it. The caller
// holds the catalogue's RunLock.
bool Restore(const QString& database, const Entry& chosen, Restored* restored = nullptr, QString* error = nullptr,
             const QString& workName = QStringLiteral("CromNew.mdb"));

// Restores entry `number` of List(database) as it is now.
bool Restore(const QString& database, int number, Restored* restored = nullptr, QString* error = nullptr,
             const QString& workName = QStringLiteral("CromNew.mdb"));

// The entry `number` of List(database), or why there is none ("não há a cópia 2 no
// histórico (há 1)").
std::optional<Entry> Find(const QString& database, int number, QString* error = nullptr);

}  // namespace catalogue::history
