#pragma once
// A file's whole contents, written and read back, for the tests of the platform module.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace file_contents {

inline void Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

inline QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace file_contents
