// The platform module on Linux (and other Unix systems): POSIX calls on file names in the
// file system's own encoding, signals for stop requests, settings under ~/.config.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdint>

#include "host/core/Platform.h"

namespace host::platform {
namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

bool Fail(FileError* error, int code) {
  if (error) *error = {DescribeErrno(code), false};
  return false;
}

bool FlushPath(const QString& path) {
  const int fd = ::open(Native(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int rc;
  do {
    rc = ::fsync(fd);
  } while (rc != 0 && errno == EINTR);
  ::close(fd);
  return rc == 0;
}

volatile sig_atomic_t g_signal = 0;

// Only an assignment to a sig_atomic_t is safe inside a handler; all the work happens
// where the request is polled.
extern "C" void RecordSignal(int signal) { g_signal = signal; }

}  // namespace

bool MoveReplacing(const QString& from, const QString& to, FileError* error, int) {
  // rename(2) replaces the target in one step, also one that is open elsewhere.
  if (::rename(Native(from).constData(), Native(to).constData()) != 0) return Fail(error, errno);
  return true;
}

bool FlushFile(const QString& path) { return FlushPath(path); }

bool FlushFolder(const QString& folder) { return FlushPath(folder); }

bool SameFile(const QString& a, const QString& b) {
  struct stat sa {}, sb {};
  if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0)
    return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool MakeHardLink(const QString& existing, const QString& link, FileError* error) {
  if (::link(Native(existing).constData(), Native(link).constData()) != 0) return Fail(error, errno);
  return true;
}

bool RemoveFile(const QString& path, FileError* error) {
  if (::unlink(Native(path).constData()) != 0 && errno != ENOENT) return Fail(error, errno);
  return true;
}

bool TakeOverFile(const QString& original, const QString& copy, FileError* error) {
  struct stat before;
  if (::stat(Native(original).constData(), &before) != 0) return Fail(error, errno);
  const int fd = ::open(Native(copy).constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return Fail(error, errno);
  // The other programs of the suite open the catalogue under their own users. Only a
  // privileged process may give a file away; one that may not still sets the group
  // where it is a member of it, and otherwise the copy stays its own.
  if (::fchown(fd, before.st_uid, before.st_gid) != 0 && errno == EPERM) {
    (void)::fchown(fd, static_cast<uid_t>(-1), before.st_gid);
  }
  // After the owner: a change of owner may clear the set-id bits.
  const bool ok = ::fchmod(fd, before.st_mode & 07777) == 0 && ::fsync(fd) == 0;
  const int code = errno;
  ::close(fd);
  return ok || Fail(error, code);
}

bool IsReadableRegularFile(const QString& path) {
  if (path.isEmpty()) return false;
  // Opening a FIFO for reading waits for a writer and a device may never end, so the
  // file is opened without waiting and checked on the open descriptor (the name may
  // have changed since any earlier look).
  const int fd = ::open(Native(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return regular;
}

bool OpenFilesCanBeReplaced() { return true; }

QByteArray SqliteFileName(const QString& path) { return Native(path); }

void InstallStopHandler() {
  struct sigaction action {};
  action.sa_handler = RecordSignal;
  sigemptyset(&action.sa_mask);
  // Reads of the export files go on where the signal found them.
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

StopRequest StopRequested() {
  switch (g_signal) {
    case 0:
      return StopRequest::None;
    case SIGINT:
      return StopRequest::Interrupt;
    default:
      return StopRequest::Terminate;
  }
}

void IgnoreBrokenPipe() { ::signal(SIGPIPE, SIG_IGN); }

bool CanRedrawLine(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

void WriteText(std::FILE* stream, const QString& text) {
  std::fputs(text.toUtf8().constData(), stream);
  std::fflush(stream);
}

QStringList Arguments(int argc, char** argv) {
  QStringList args;
  for (int i = 0; i < argc; ++i) args << QFile::decodeName(argv[i]);
  return args;
}

SettingsFile SuiteSettingsFile() {
  const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  // The base-directory rules ignore a relative value.
  const QString dir = (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) ? xdg : QDir::homePath() + "/.config";
  return {QDir::cleanPath(dir + "/Tevra.ini"), {}};
}

QString DefaultExportFolder(const QString& brand) { return QDir::homePath() + u'/' + brand + u'/'; }

void PreferLargePages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kLarge - 1);
  if (begin < end) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace host::platform
