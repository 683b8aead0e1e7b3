#pragma once
// One lock per catalogue file, taken for a whole import run (compaction included), for
// every save of the packaging prices and for a restore of the copy kept before an import,
// by the window and the command-line tool alike. It is a lock file beside the catalogue
// ("Cromavel.mdb.lock", beside the file a symbolic link leads to); a lock left by a
// process that was killed is recognised as stale and taken over.
#include <QString>
#include <memory>

class QLockFile;

namespace catalogue {

class RunLock {
 public:
  // How long a second run or a save waits for the holder before giving up.
  static constexpr int kDefaultWaitMs = 5000;

  explicit RunLock(const QString& database);
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  // Waits up to `waitMs` for the lock. On failure `error` says, in Portuguese, that the
  // catalogue is in use by another run (or why the lock file could not be made).
  bool Acquire(int waitMs = kDefaultWaitMs, QString* error = nullptr);
  void Release();
  bool IsHeld() const;

  // The lock file's name for `database`.
  static QString LockPath(const QString& database);

 private:
  QString database_;
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace catalogue
