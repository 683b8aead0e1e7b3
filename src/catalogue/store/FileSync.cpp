#include "catalogue/store/FileSync.h"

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
    case EPERM: return QStringLiteral("sem permissão");
    case EROFS: return QStringLiteral("o disco está protegido contra gravação");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("o disco está cheio");
    case ENOENT: return QStringLiteral("o arquivo não existe");
    case EXDEV: return QStringLiteral("o arquivo está em outro disco");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("o arquivo está em uso");
    case EISDIR: return QStringLiteral("o nome é de uma pasta");
    case ENOTEMPTY:
    case EEXIST: return QStringLiteral("o nome é de uma pasta que não está vazia");
    case EIO: return QStringLiteral("erro de leitura ou gravação no disco");
    default: return QStringLiteral("erro %1 do sistema").arg(code);
  }
}

bool SyncToDisk(const QString& path) {
#ifdef Q_OS_UNIX
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int rc;
  do {
    rc = ::fsync(fd);
  } while (rc != 0 && errno == EINTR);
  ::close(fd);
  return rc == 0;
#else
  Q_UNUSED(path);
  return true;
#endif
}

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
  SyncFolderOf(to);
  return true;
}

bool MakeHardLink(const QString& existing, const QString& link, QString* error) {
#ifdef Q_OS_UNIX
  if (::link(QFile::encodeName(existing).constData(), QFile::encodeName(link).constData()) == 0) return true;
  if (error) {
    *error = QStringLiteral("não foi possível criar %1 como outro nome de %2 (%3)")
                 .arg(link, existing, DescribeSystemError(errno));
  }
  return false;
#else
  if (error) *error = QStringLiteral("o sistema não cria outro nome para %1").arg(existing);
  Q_UNUSED(link);
  return false;
#endif
}

}  // namespace catalogue
