// What the platform module computes the same way on every system: the meaning of an
// errno, and the rules of Windows that are plain computations on texts and file names
// (built everywhere, so that the tests of every build check them).
#include <QDir>
#include <QFileInfo>
#include <cerrno>

#include "host/core/Platform.h"

namespace host::platform {

QString DescribeErrno(int code) {
  switch (code) {
    case EACCES:
    case EPERM: return QStringLiteral("sem permissão");
    case EROFS: return QStringLiteral("o disco está protegido contra gravação");
#ifdef EDQUOT  // a quota: not in every C library (MinGW's lacks it)
    case EDQUOT:
#endif
    case ENOSPC: return QStringLiteral("o disco está cheio");
    case ENOENT: return QStringLiteral("o arquivo não existe");
    case EXDEV: return QStringLiteral("o arquivo está em outro disco");
#if defined(ETXTBSY) && ETXTBSY != EBUSY
    case ETXTBSY:
#endif
    case EBUSY: return QStringLiteral("o arquivo está em uso");
    case EISDIR: return QStringLiteral("o nome é de uma pasta");
    case ENOTEMPTY:
    case EEXIST: return QStringLiteral("o nome é de uma pasta que não está vazia");
    case EIO: return QStringLiteral("erro de leitura ou gravação no disco");
    default: return QStringLiteral("erro %1 do sistema").arg(code);
  }
}

QStringList SplitWindowsCommandLine(const QString& line) {
  QStringList args;
  QString current;
  bool quoted = false;
  bool started = false;  // "" is an empty argument
  for (qsizetype i = 0; i < line.size();) {
    const QChar c = line[i];
    if (c == u'\\') {
      qsizetype n = 0;
      while (i < line.size() && line[i] == u'\\') ++n, ++i;
      current += QString(i < line.size() && line[i] == u'"' ? (n + 1) / 2 : n, u'\\');
      started = true;
    } else if (c == u'"') {
      quoted = !quoted;
      started = true;
      ++i;
    } else if (!quoted && (c == u' ' || c == u'\t')) {
      if (started) args << current;
      current.clear();
      started = false;
      ++i;
    } else {
      current += c;
      started = true;
      ++i;
    }
  }
  if (started) args << current;
  return args;
}

SettingsFile VirtualStoreSettings(const QString& windowsFolder, const QString& localAppData, bool redirection,
                                  const QString& name) {
  // Windows' own separators, on whichever system this runs.
  const QString windows = QString(windowsFolder).replace(u'\\', u'/');
  const QString file = QDir::cleanPath(windows + u'/' + name);
  if (!redirection || localAppData.isEmpty()) return {file, {}};
  // The copy mirrors the path below the drive: C:\Windows -> VirtualStore\Windows.
  const qsizetype colon = windows.indexOf(u':');
  const QString belowDrive = windows.mid(colon == 1 ? 2 : 0);
  const QString copy = QDir::cleanPath(QString(localAppData).replace(u'\\', u'/') + QStringLiteral("/VirtualStore/") +
                                       belowDrive + u'/' + name);
  if (QFileInfo(copy).isFile()) return {copy, {}};
  return {file, copy};
}

}  // namespace host::platform
