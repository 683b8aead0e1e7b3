/*
 * Maps errno codes to Portuguese messages for the user, forces a file's or folder's data to disk
 * on Unix, and renames one file over another. RenameOver calls std::rename and reports a failure
 * through DescribeSystemError. After a rename it syncs the target's folder with SyncFolderOf,
 * which goes through SyncToDisk. On platforms other than Unix, syncing does nothing and reports
 * success.
 */
#include "catalogue/FileSync.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace catalogue {

QString DescribeSystemError(int code) {
  switch (code) {
    case EACCES:
    case EPERM: return QStringLiteral("acesso negado");
    case ENOSPC: return QStringLiteral("o disco está cheio");
    case EROFS: return QStringLiteral("o disco só permite leitura");
    case ENOENT: return QStringLiteral("o arquivo ou a pasta não existe");
    case EIO: return QStringLiteral("erro de leitura ou gravação no disco");
    case EXDEV: return QStringLiteral("os arquivos estão em discos diferentes");
    case EBUSY: return QStringLiteral("o arquivo está em uso");
    // Any code not listed falls here; for example, 22 gives "erro do sistema 22".
    default: return QStringLiteral("erro do sistema %1").arg(code);
  }
}

bool SyncToDisk(const QString& path) {
#ifdef Q_OS_UNIX
  // Read-only is enough, because fsync needs only a descriptor. SyncFolderOf opens a folder the
  // same way. O_CLOEXEC keeps the descriptor out of any child process.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int rc;
  do {
    // The call is retried only when a signal interrupts it (EINTR). Any other failure ends the
    // loop and makes the result false.
    rc = ::fsync(fd);
  } while (rc != 0 && errno == EINTR);
  ::close(fd);
  return rc == 0;
#else
  Q_UNUSED(path);
  return true;
#endif
}

// Syncing the parent folder makes a new or renamed entry in it durable, not just the file's
// contents.
bool SyncFolderOf(const QString& path) { return SyncToDisk(QFileInfo(path).absolutePath()); }

bool RenameOver(const QString& from, const QString& to, QString* error) {
  // rename(2) replaces the target in one step; QFile::rename refuses an existing target.
  if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
    if (error) {
      *error = QStringLiteral("não foi possível renomear %1 para %2 (%3)")
                   .arg(from, to, DescribeSystemError(errno));
    }
    return false;
  }
  // The sync's result is ignored: the rename has already taken effect, so a failed folder sync
  // does not make the call fail.
  SyncFolderOf(to);
  return true;
}

}  // namespace catalogue
