#pragma once
// The mark of an import run in progress: a small file beside the catalogue
// ("Cromavel.mdb.importando"), made durable before the run touches its first table and
// removed when a run completes or the copy kept before it is restored. Found at the next
// start, it means the last import was killed or lost its power midway, and the window
// and the tool say so and how to put the catalogue back.
#include <QDateTime>
#include <QString>
#include <optional>

namespace catalogue {

QString RunMarkPath(const QString& database);

// Leaves the mark, with the time the run started, on disk before it returns.
bool PutRunMark(const QString& database, QString* error = nullptr);

// Removes the mark for good (also from the disk's folder entries).
void ClearRunMark(const QString& database);

bool HasRunMark(const QString& database);

// When the unfinished run started, when the mark says so.
std::optional<QDateTime> RunMarkStarted(const QString& database);

// The warning shown at start when the last import did not finish, in Portuguese; empty
// when there is no mark or when a run holds the catalogue's lock right now (that run is
// not unfinished, it is still going).
// `hint` says how to restore: with the tool, or with the window's "Restaurar".
enum class RestoreHint { Tool, Window };
QString UnfinishedRunWarning(const QString& database, RestoreHint hint = RestoreHint::Tool);

}  // namespace catalogue
