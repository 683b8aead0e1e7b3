#include "catalogue/run/RunLock.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>

namespace catalogue {

RunLock::RunLock(const QString& database) : database_(database), lock_(std::make_unique<QLockFile>(LockPath(database))) {
  // An import of a large catalogue holds the lock for minutes; only a lock whose
  // holder is gone (checked by process id and host) may be taken over, never one that
  // is merely old.
  lock_->setStaleLockTime(0);
}

RunLock::~RunLock() { Release(); }

QString RunLock::LockPath(const QString& database) {
  // A catalogue reached through a symbolic link is locked beside the file itself, so
  // that runs naming it by the link and by its own name exclude each other.
  const QString resolved = QFileInfo(database).canonicalFilePath();
  const QFileInfo info(resolved.isEmpty() ? database : resolved);
  return info.absolutePath() + u'/' + info.fileName() + QStringLiteral(".lock");
}

namespace {

// A holder killed between creating the lock file and writing its process id into it
// leaves a file that names nobody, which QLockFile never finds stale when locks do not
// go stale by age. A holder writes its id at once, so such a file older than this is
// left by a run that is gone.
constexpr qint64 kUnnamedLockMs = 2000;

bool LeftUnnamed(QLockFile& lock, const QString& path) {
  qint64 pid = 0;
  QString host, app;
  if (lock.getLockInfo(&pid, &host, &app)) return false;
  const QFileInfo info(path);
  return info.exists() && info.lastModified().msecsTo(QDateTime::currentDateTime()) > kUnnamedLockMs;
}

}  // namespace

bool RunLock::Acquire(int waitMs, QString* error) {
  if (lock_->isLocked()) return true;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (lock_->tryLock(attempt == 0 ? 0 : waitMs)) return true;
    if (lock_->error() == QLockFile::LockFailedError && LeftUnnamed(*lock_, LockPath(database_)) &&
        lock_->removeStaleLockFile() && lock_->tryLock(0))
      return true;
  }
  if (!error) return false;
  const QString file = QFileInfo(database_).fileName();
  switch (lock_->error()) {
    case QLockFile::LockFailedError:
      *error = QStringLiteral("O banco de dados %1 está em uso por outra importação ou gravação de preços. "
                              "Aguarde o fim dela e tente de novo.")
                   .arg(file);
      break;
    case QLockFile::PermissionError:
      *error = QStringLiteral("Não foi possível criar o arquivo de bloqueio %1: sem permissão de gravação na pasta.")
                   .arg(LockPath(database_));
      break;
    default:
      *error = QStringLiteral("Não foi possível criar o arquivo de bloqueio %1.").arg(LockPath(database_));
      break;
  }
  return false;
}

void RunLock::Release() {
  if (lock_ && lock_->isLocked()) lock_->unlock();
}

bool RunLock::IsHeld() const { return lock_ && lock_->isLocked(); }

}  // namespace catalogue
