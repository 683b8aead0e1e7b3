#pragma once
// Helpers shared by the fuzz targets: a scratch file for the readers that take a path,
// and a check that stops the run with a message when a property does not hold (a
// finding, like a sanitizer report).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

// A path in a folder of its own that lives as long as the process.
inline QString ScratchPath(const char* name) {
  static QTemporaryDir dir;
  return dir.path() + u'/' + QString::fromLatin1(name);
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "cannot write the scratch file %s\n", qPrintable(path));
    std::abort();
  }
}

[[noreturn]] inline void Fail(const char* what, const QString& detail = {}) {
  std::fprintf(stderr, "PROPERTY FAILED: %s %s\n", what, qUtf8Printable(detail));
  std::abort();
}

}  // namespace fuzz

#define FUZZ_CHECK(cond, detail) \
  do {                           \
    if (!(cond)) fuzz::Fail(#cond, detail); \
  } while (0)
