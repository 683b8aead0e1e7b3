#include "SystemTesting.h"

#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <QDir>
#include <QFile>

namespace testing {
namespace {

std::wstring Wide(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

}  // namespace

bool MakeSpecialFile(const QString&, const QString&, const QString&) { return false; }

QString SetFileTraits(const QString& path) {
  SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_HIDDEN);
  return FileTraits(path);
}

QString FileTraits(const QString& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return QStringLiteral("<missing>");
  return QStringLiteral("%1%2")
      .arg(attributes & FILE_ATTRIBUTE_HIDDEN ? "hidden " : "")
      .arg(attributes & FILE_ATTRIBUTE_READONLY ? "read-only" : "");
}

// A file's mode cannot take reading away on Windows (only an access list could, which a
// test does not rewrite): the file stays readable and Holds() says so.
struct UnreadableFile::Lowered {};

UnreadableFile::UnreadableFile(QString path) : path_(std::move(path)) {}

UnreadableFile::~UnreadableFile() = default;

bool UnreadableFile::Holds() const {
  QFile file(path_);
  return !file.open(QIODevice::ReadOnly);
}

bool MakeReadOnly(const QString& path, bool readOnly) {
  const std::wstring name = Wide(path);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  // The read-only attribute of a folder does not stop anyone writing in it.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  if (!SetFileAttributesW(
          name.c_str(), readOnly ? attributes | FILE_ATTRIBUTE_READONLY : attributes & ~DWORD(FILE_ATTRIBUTE_READONLY)))
    return false;
  if (!readOnly) return true;
  // Under Wine as root, the attribute is only the file's Linux mode, which root ignores.
  const HANDLE h =
      CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return true;
  CloseHandle(h);
  SetFileAttributesW(name.c_str(), attributes);
  return false;
}

void PrepareStop(QProcess& process) {
  // Ctrl-C reaches the processes of a console; the tool gets one of its own, so that the
  // test can send it there alone. Its output still goes to the test's pipes.
  process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
    args->flags = (args->flags & ~DWORD(CREATE_NO_WINDOW)) | CREATE_NEW_CONSOLE;
  });
}

bool StopTool(QProcess& process, bool terminate) {
  if (terminate) return false;
  // Joins the tool's console for a moment and presses Ctrl-C there. The test itself
  // ignores Ctrl-C from then on: the event may still reach it after it has left.
  SetConsoleCtrlHandler(nullptr, TRUE);
  FreeConsole();
  if (!AttachConsole(static_cast<DWORD>(process.processId()))) return false;
  const bool sent = GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  FreeConsole();
  return sent;
}

bool GlyphsAsInReferences() { return false; }

long PeakMemoryKb() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<long>(counters.PeakWorkingSetSize / 1024);
}

bool StartWithClosedOutput(QProcess& process, const std::function<void()>& start) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  if (!CreatePipe(&read, &write, &inherited, 0)) return false;
  CloseHandle(read);  // no reader: every write to the pipe fails
  process.setCreateProcessArgumentsModifier([write](QProcess::CreateProcessArguments* args) {
    args->startupInfo->dwFlags |= STARTF_USESTDHANDLES;
    args->startupInfo->hStdOutput = write;
    args->startupInfo->hStdError = write;
    args->inheritHandles = true;
  });
  start();
  CloseHandle(write);
  return true;
}

}  // namespace testing
