#pragma once
// Making files durable and replacing them in one step: the copy kept before an import,
// its restore and the interrupted-run mark rely on a file being on disk before the next
// step counts on it, and on a rename that either happened or did not.
#include <QString>

namespace catalogue {

// Flushes the file's contents (or a folder's entries) to the disk. False when the file
// cannot be opened or the disk refuses; a no-op returning true where the platform
// offers no such call.
bool SyncToDisk(const QString& path);

// Flushes the entries of the folder that holds `path`, so a file created, renamed or
// removed there stays so after a power loss.
bool SyncFolderOf(const QString& path);

// Moves `from` over `to` in one step (the old `to`, if any, is replaced), then makes the
// folder's entries durable. On failure `error` says why, in Portuguese.
bool RenameOver(const QString& from, const QString& to, QString* error = nullptr);

// Gives the file `existing` the second name `link` (a hard link): both names then lead
// to the same bytes. False where the volume or the system has no hard links, or `link`
// exists; `error` says why.
bool MakeHardLink(const QString& existing, const QString& link, QString* error = nullptr);

// What a system error number means, in Portuguese.
QString DescribeSystemError(int code);

}  // namespace catalogue
