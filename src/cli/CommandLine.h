#pragma once
// Small pieces shared by the tool's commands: printing, usage errors, options with a
// value, folder arguments.
#include <QDir>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "host/core/Platform.h"

namespace cli {

inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

inline void Out(const QString& text) { host::platform::WriteText(stdout, text); }

inline void Err(const QString& text) { host::platform::WriteText(stderr, text); }

inline int Usage(const QString& why, const char* help) {
  Err(QStringLiteral("cromavel: %1\n\n").arg(why) + QString::fromUtf8(help));
  return kUsage;
}

inline bool WantsHelp(const QStringList& args) {
  return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

// Takes "--name VALUE" or "--name=VALUE" out of `args` into `value`. False when the
// option is there without a value (or twice).
inline bool TakeOption(QStringList& args, const QString& name, QString* value) {
  bool seen = false;
  for (qsizetype i = 0; i < args.size();) {
    const QString& a = args[i];
    if (a == name) {
      if (seen || i + 1 >= args.size() || args[i + 1].isEmpty()) return false;
      *value = args[i + 1];
      args.remove(i, 2);
      seen = true;
    } else if (a.startsWith(name + u'=')) {
      if (seen || a.size() == name.size() + 1) return false;
      *value = a.mid(name.size() + 1);
      args.remove(i);
      seen = true;
    } else {
      ++i;
    }
  }
  return true;
}

// True when stderr is a terminal that can redraw the progress line in place.
inline bool InteractiveStderr() { return host::platform::CanRedrawLine(stderr); }

// A folder text in the system's own separators ("C:\Cromavel\" on Windows), with a
// final one, since file names are appended to it directly.
inline QString AsFolder(const QString& dir) {
  const QString native = QDir::toNativeSeparators(dir);
  return native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

}  // namespace cli
