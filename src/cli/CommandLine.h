#pragma once
// Small pieces shared by the tool's commands: printing, usage errors, options with a
// value, folder arguments.
#include <QString>
#include <QStringList>
#include <cstdio>

#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace cli {

inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

inline void Out(const QString& text) {
  std::fputs(text.toUtf8().constData(), stdout);
  std::fflush(stdout);
}

inline void Err(const QString& text) {
  std::fputs(text.toUtf8().constData(), stderr);
  std::fflush(stderr);
}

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

// A folder text gets a final separator, since file names are appended to it directly.
inline QString AsFolder(const QString& dir) { return dir.endsWith(u'/') ? dir : dir + u'/'; }

// A reader that stops early (`cromavel report | head`) must not end the command before
// its files are written: output to a closed pipe is dropped instead.
inline void IgnoreBrokenPipe() {
#ifdef Q_OS_UNIX
  std::signal(SIGPIPE, SIG_IGN);
#endif
}

inline bool InteractiveStderr() {
#ifdef Q_OS_UNIX
  return ::isatty(STDERR_FILENO) == 1;
#else
  return false;
#endif
}

}  // namespace cli
