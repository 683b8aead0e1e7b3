#pragma once
// `cromavel restore [N]`: puts a kept copy (1, the default, is the one kept before the
// last import) back in place of the catalogue, under the catalogue's lock, and says what
// it restored. `cromavel history` lists the kept copies.
#include <QString>
#include <QStringList>

// The commands' help texts.
extern const char* const kRestoreHelp;
extern const char* const kHistoryHelp;

// Restores `database` from its copy number `number` of the history. Exit status 0 when
// restored, 1 when not.
int RestoreCommand(const QString& database, int number = 1);

// Lists the kept copies of `database`. Exit status 0.
int HistoryCommand(const QString& database);
