#pragma once
// Running the built `cromavel` tool in a test's folder, as a user runs it: its own
// settings folder, no input, checked by exit status and output.
#include <QProcess>
#include <QStringList>

namespace testing {

struct ToolResult {
  int status = -1;  // -1: did not end by itself
  QString out;
  QString err;
};

// The environment of a run in `folder`: settings in "folder/cfg", home in "folder/home".
inline QProcessEnvironment ToolEnvironment(const QString& folder) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/cfg"));
  env.insert(QStringLiteral("HOME"), folder + QStringLiteral("/home"));
  return env;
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
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Writes generated exports of `products` products to folder/Cromavel and folder/Nuvarel.
inline bool MakeExports(const QString& folder, int products) {
  QProcess p;
  p.start(QStringLiteral("python3"), {QStringLiteral(TEVRA_DEMO_EXPORTS), folder, QString::number(products)});
  return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace testing
