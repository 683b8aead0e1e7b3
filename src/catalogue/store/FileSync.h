#pragma once
// Making files durable and replacing them in one step: the copy kept before an import,
// its restore, the interrupted-run mark and the swap of a new catalogue rely on a file
// being on disk before the next step counts on it, and on a rename that either happened
// or did not. What each system does for these is host::platform's.
#include <QString>
#include <functional>

namespace catalogue {

// Flushes the file's contents to the disk. False when the file cannot be opened or the
// disk refuses.
bool SyncToDisk(const QString& path);

// Flushes the entries of the folder that holds `path`, so a file created, renamed or
// removed there stays so after a power loss (a no-op returning true where the file
// system keeps them durable itself).
bool SyncFolderOf(const QString& path);

// Moves `from` over `to` in one step (the old `to`, if any, is replaced), then makes the
// folder's entries durable. Where another program holds `to` open and the system will
// not replace it (Windows), the rename is tried again for a few seconds, then the
// question set with AskWhileInUse, if any, decides whether to wait for it once more; `to`
// stays whole meanwhile. On failure `error` says why, in Portuguese.
bool RenameOver(const QString& from, const QString& to, QString* error = nullptr);

// Gives the file `existing` a second name `link`. False where the volume has no hard
// links or refuses one (the caller then copies); `error` says why, in Portuguese.
bool MakeHardLink(const QString& existing, const QString& link, QString* error = nullptr);

// What a system error number (errno) means, in Portuguese.
QString DescribeSystemError(int code);

// Asked with the name of a file that another program keeps open when RenameOver would
// replace it: true to try again (the user closed that program), false to give up.
using InUseQuestion = std::function<bool(const QString& path)>;

// Sets the question for the lifetime of the object (the window asks its user; without
// one a file left open makes RenameOver fail after its few seconds).
class AskWhileInUse {
 public:
  explicit AskWhileInUse(InUseQuestion question);
  ~AskWhileInUse();
  AskWhileInUse(const AskWhileInUse&) = delete;
  AskWhileInUse& operator=(const AskWhileInUse&) = delete;

 private:
  InUseQuestion previous_;
};

}  // namespace catalogue
