#pragma once
// Running the built `cromavel` tool in a test's folder, as a user runs it: its own
// settings folder, no input, checked by exit status and output.
#include <QFile>
#include <QProcess>
#include <QStringList>

#include "SystemTesting.h"
#include "TestSupport.h"
#include "host/core/Platform.h"

namespace testing {

struct ToolResult {
  int status = -1;  // -1: did not end by itself
  QString out;
  QString err;
};

// What the tool printed, with its line ends as on Linux (a Windows build writes CR LF).
inline QString ToolText(const QByteArray& bytes) {
  return QString::fromUtf8(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The environment of a run in `folder`: settings in "folder/cfg" where the environment
// places them (Linux), home in "folder/home".
inline QProcessEnvironment ToolEnvironment(const QString& folder) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/cfg"));
  env.insert(QStringLiteral("HOME"), folder + QStringLiteral("/home"));
  return env;
}

// The settings file that a tool run with ToolEnvironment(folder) reads and writes: in
// "folder/cfg" on Linux; on Windows the system's own place, which every run shares (the
// tests that run the tool do not run side by side there).
inline QString ToolSettings(const QString& folder) {
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder + QStringLiteral("/cfg")));
  const QString path = host::platform::SuiteSettingsFile().path;
  qputenv("XDG_CONFIG_HOME", saved);
  return path;
}

inline void PrepareTool(QProcess& p, const QString& folder) {
  p.setWorkingDirectory(folder);
  p.setProcessEnvironment(ToolEnvironment(folder));
  p.setStandardInputFile(QProcess::nullDevice());
}

inline ToolResult RunTool(const QString& folder, const QStringList& args, int timeoutMs = 60000) {
  QProcess p;
  PrepareTool(p, folder);
  p.start(QStringLiteral(CROMAVEL_TOOL), args);
  if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit) {
    p.kill();
    p.waitForFinished();
    return {};
  }
  return {p.exitCode(), ToolText(p.readAllStandardOutput()), ToolText(p.readAllStandardError())};
}

// Writes `count` generated South American products of full width as the file `path`
// (America.txt of a Cromavel folder of the fixtures, whose product lines they use).
inline void WriteLargeExport(const QString& path, int count) {
  QByteArray lines;
  lines.reserve(count * 455);
  for (int i = 0; i < count; ++i) {
    QByteArray line = QByteArray("0012FIA") + QByteArray("Produto ").append(QByteArray::number(i)).leftJustified(45) +
                      QByteArray::number(i).rightJustified(8, '0') + "Brasil 2001";
    line = line.leftJustified(445) + QByteArray::number(10 + i % 90) + ".50  ";
    lines += line.left(453) + "\r\n";
  }
  WriteFile(path, lines);
}

// Writes exports of `products` products and a few more to folder/Cromavel and
// folder/Nuvarel: the complete fixture, its Cromavel South American file replaced by
// generated lines.
inline bool MakeExports(const QString& folder, int products) {
  CopyFixture(QStringLiteral("complete"), folder);
  WriteLargeExport(folder + QStringLiteral("/Cromavel/America.txt"), products);
  return !QTest::currentTestFailed();
}

}  // namespace testing
