#pragma once
// `cromavel restore`: puts the copy kept before the last import back in place of the
// catalogue, under the catalogue's lock, and says what it restored.
#include <QString>
#include <QStringList>

// The command's help text.
extern const char* const kRestoreHelp;

// Restores `database` from its copy. Exit status 0 when restored, 1 when not.
int RestoreCommand(const QString& database);
