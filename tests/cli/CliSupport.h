#pragma once
// Running the built `cromavel` tool in a test's folder, as a user runs it: its own
// settings folder, no input, checked by exit status and output.
#include <QFile>
#include <QProcess>
#include <QStringList>

#include "SystemTesting.h"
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

// Writes generated exports of `products` products to folder/Cromavel and folder/Nuvarel
// with the project's demo script (python3 of the machine that runs the tests).
inline bool MakeExports(const QString& folder, int products) {
  QProcess p;
  p.start(MachineProgram(QStringLiteral("python3")),
          {MachinePath(QStringLiteral(TEVRA_DEMO_EXPORTS)), MachinePath(folder), QString::number(products)});
  return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace testing
