#pragma once
// Putting back one of the kept copies (1 = the newest, "Cromavel.bak"): through the same
// swap as an import, the catalogue it replaces becoming the newest copy of the history,
// so that a restore can be undone as an import can.
#include <QString>

#include "catalogue/history/History.h"
#include "catalogue/run/Backup.h"

namespace catalogue::history {

struct Restored {
  Entry entry;            // the copy put back, as the history listed it
  BackupSummary summary;  // its file's date and its rows, read as it was put back
  bool replacedKept = false;  // false: the replaced file was not a database and was not kept
};

// Restores entry `number` of List(database). The caller holds the catalogue's RunLock.
bool Restore(const QString& database, int number, Restored* restored = nullptr, QString* error = nullptr,
             const QString& workName = QStringLiteral("CromNew.mdb"));

}  // namespace catalogue::history
