#pragma once
// What the tests need of the system they run on and that differs between Linux and
// Windows, behind one interface; the build picks SystemTestingUnix.cpp or
// SystemTestingWindows.cpp.
#include <QProcess>
#include <QString>
#include <functional>
#include <memory>

namespace testing {

// Makes `path` a special file: "fifo" (a named pipe), "device" (an endless device) or
// "symlink" (a symbolic link to `target`). False where the system has no such file
// (Windows) or refuses it; the test then has nothing to check.
bool MakeSpecialFile(const QString& path, const QString& kind, const QString& target = {});

// Gives a file what the system keeps beside its contents, set apart from a new file's
// defaults (Linux: mode 0640 and, for a privileged process, another owner; Windows: the
// hidden attribute), and says what it is now, so a test can check it survives a rewrite.
QString SetFileTraits(const QString& path);
QString FileTraits(const QString& path);

// Makes a file or a folder read-only for this process, or writable again. False where
// that cannot stop this process (a privileged one, a folder on Windows).
bool MakeReadOnly(const QString& path, bool readOnly);

// A file that this process cannot read while the object lives, for the tests of what a
// program does with such a file (Linux: its mode allows nothing, and a privileged thread
// also gives up the capabilities that read past a mode; tests often run as root in
// containers). Everything is put back when it goes.
class UnreadableFile {
 public:
  explicit UnreadableFile(QString path);
  ~UnreadableFile();
  UnreadableFile(const UnreadableFile&) = delete;
  UnreadableFile& operator=(const UnreadableFile&) = delete;

  // False where the system lets this process read the file all the same; a test has
  // nothing to show then.
  bool Holds() const;

 private:
  struct Lowered;
  QString path_;
  std::unique_ptr<Lowered> lowered_;
};

// Starts a tool in a way that lets StopTool reach it (Windows: a console of its own).
void PrepareStop(QProcess& process);

// Asks a running tool to stop as a user does: Ctrl-C (`terminate` false) or SIGTERM.
// False where the system offers no way to send that request from here (a console
// cannot be closed by a test).
bool StopTool(QProcess& process, bool terminate);

// True where captions are drawn as in the reference pictures of the painting tests:
// DejaVu Sans rasterised by the system's FreeType with its Linux settings. A Windows build
// draws the same font with its own FreeType, whose antialiasing differs in a few shades.
bool GlyphsAsInReferences();

// The peak memory of this process so far, in kilobytes.
long PeakMemoryKb();

// Calls `start` for `process` so that the started program writes its output and errors
// to a pipe that nobody reads any more (as `cromavel import | head -1` leaves it), with
// the system's default reaction to that.
bool StartWithClosedOutput(QProcess& process, const std::function<void()>& start);

}  // namespace testing
