/*
 * Linux side of the SystemTesting interface, built on POSIX calls and the raw capget/capset system
 * calls. UnreadableFile sets mode 0 and, under root, drops the effective capabilities that bypass
 * file modes. Its destructor restores them and sets mode 0644. StartWithClosedOutput hands the
 * child a pipe whose read end is already closed.
 */
#include "SystemTesting.h"

#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>

namespace testing {

bool MakeSpecialFile(const QString& path, const QString& kind, const QString& target) {
  if (kind == u"fifo") return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
  // A "device" is a symlink to /dev/zero, so reads never reach an end.
  if (kind == u"device") return QFile::link(QStringLiteral("/dev/zero"), path);
  if (kind == u"symlink") return QFile::link(target, path);
  return false;
}

QString SetFileTraits(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  ::chmod(name.constData(), 0640);
  // Only a process that may give files away can make another user the owner.
  if (::geteuid() == 0) (void)::chown(name.constData(), 4321, 4322);
  return FileTraits(path);
}

QString FileTraits(const QString& path) {
  struct stat st;
  // A missing file gives a marker rather than an error, so a before/after comparison shows the
  // loss.
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return QStringLiteral("<missing>");
  // `& 07777` drops the file-type bits; for example, 0640 prints as "mode 0640".
  return QStringLiteral("mode %1, owner %2:%3")
      .arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'))
      .arg(st.st_uid)
      .arg(st.st_gid);
}

struct UnreadableFile::Lowered {
  // Version 3 splits each capability set into two 32-bit words, hence two data structs.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved[2]{};
};

UnreadableFile::UnreadableFile(QString path) : path_(std::move(path)) {
  ::chmod(QFile::encodeName(path_).constData(), 0);
  auto lowered = std::make_unique<Lowered>();
  // For a non-root process, or if capget fails, mode 0 is the only change; `lowered_` stays empty,
  // so the destructor only resets the mode.
  if (::geteuid() != 0 || syscall(SYS_capget, &lowered->header, lowered->saved) != 0) return;
  __user_cap_data_struct fewer[2] = {lowered->saved[0], lowered->saved[1]};
  // Both capabilities are numbered below 32, so they live in word 0. The permitted set is left
  // alone, which lets the destructor raise them again.
  fewer[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
  if (syscall(SYS_capset, &lowered->header, fewer) == 0) lowered_ = std::move(lowered);
}

UnreadableFile::~UnreadableFile() {
  if (lowered_) syscall(SYS_capset, &lowered_->header, lowered_->saved);
  ::chmod(QFile::encodeName(path_).constData(), 0644);
}

// Tests by really opening the file, so both mode and capabilities count.
bool UnreadableFile::Holds() const {
  QFile file(path_);
  return !file.open(QIODevice::ReadOnly);
}

bool MakeReadOnly(const QString& path, bool readOnly) {
  if (::geteuid() == 0) return false;  // permissions do not stop a privileged process
  struct stat st;
  const QByteArray name = QFile::encodeName(path);
  if (::stat(name.constData(), &st) != 0) return false;
  const bool folder = S_ISDIR(st.st_mode);
  // Read-only folders keep their execute bits (0555), so they can still be entered.
  return ::chmod(name.constData(), readOnly ? (folder ? 0555 : 0444) : (folder ? 0755 : 0644)) == 0;
}

void PrepareStop(QProcess&) {}

bool StopTool(QProcess& process, bool terminate) {
  return ::kill(static_cast<pid_t>(process.processId()), terminate ? SIGTERM : SIGINT) == 0;
}

bool GlyphsAsInReferences() { return true; }

long PeakMemoryKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // On Linux, ru_maxrss is already in kilobytes.
  return static_cast<long>(usage.ru_maxrss);
}

bool StartWithClosedOutput(QProcess& process, const std::function<void()>& start) {
  int ends[2];
  if (::pipe(ends) != 0) return false;
  ::close(ends[0]);  // no reader: every write to the pipe fails
  // Like a shell, the program gets the default reaction to a broken pipe, whatever the
  // test process does with it.
  process.setChildProcessModifier([out = ends[1]] {
    ::signal(SIGPIPE, SIG_DFL);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(out, STDERR_FILENO);
  });
  // The modifier runs in the child during `start`. Closing the write end afterwards leaves the
  // child as its only holder.
  start();
  ::close(ends[1]);
  // Returns true once the pipe exists, whether or not `start` launched anything.
  return true;
}

}  // namespace testing
