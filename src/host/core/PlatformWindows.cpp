// The platform module on Windows: the wide-character file calls with Windows' own rules
// (a file open elsewhere cannot be replaced, no folder flush, the read-only attribute),
// the console's control events for stop requests and its UTF-16 text, and the settings
// file where the suite's 32-bit programs find it.
#include <windows.h>

#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <atomic>

#include "host/core/Platform.h"

namespace host::platform {
namespace {

// A Windows file name for the wide-character calls.
struct Wide {
  explicit Wide(const QString& path) : text(QDir::toNativeSeparators(path)) {}
  const wchar_t* get() const { return reinterpret_cast<const wchar_t*>(text.utf16()); }
  QString text;
};

QString DescribeWindowsError(DWORD code) {
  switch (code) {
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
      return QStringLiteral("sem permissão");
    case ERROR_WRITE_PROTECT:
      return QStringLiteral("o disco está protegido contra gravação");
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return QStringLiteral("o disco está cheio");
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return QStringLiteral("o arquivo não existe");
    case ERROR_NOT_SAME_DEVICE:
      return QStringLiteral("o arquivo está em outro disco");
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return QStringLiteral("o arquivo está aberto em outro programa");
    case ERROR_DIR_NOT_EMPTY:
      return QStringLiteral("o nome é de uma pasta que não está vazia");
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED:
      return QStringLiteral("o disco não aceita essa operação");
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE:
      return QStringLiteral("erro de leitura ou gravação no disco");
    default:
      return QStringLiteral("erro %1 do sistema").arg(code);
  }
}

bool Fail(FileError* error, DWORD code, bool inUse = false) {
  if (error) {
    *error = {inUse ? DescribeWindowsError(ERROR_SHARING_VIOLATION) : DescribeWindowsError(code), inUse};
  }
  return false;
}

// True when another program holds `path` open without letting it be deleted or renamed
// (SQLite, Office and most programs open files so). A refusal of the rename says only
// "access denied", which a read-only file or the folder's permissions give too.
bool HeldOpenElsewhere(const QString& path) {
  const HANDLE h = CreateFileW(Wide(path).get(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

std::atomic<int> g_stop{static_cast<int>(StopRequest::None)};

BOOL WINAPI OnConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      g_stop = static_cast<int>(StopRequest::Interrupt);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      g_stop = static_cast<int>(StopRequest::Terminate);
      // Returning would end the process here, halfway through the run. Held, the main
      // thread stops at its next row, puts the catalogue back and ends the process when
      // it returns from main (the system ends it after its own few seconds otherwise).
      Sleep(INFINITE);
      return TRUE;
    default:
      return FALSE;
  }
}

HANDLE StandardHandle(std::FILE* stream) {
  return GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
}

bool IsConsole(HANDLE h, DWORD* mode) { return h && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, mode); }

// The suite's programs are 32-bit programs without a manifest, whose writes to the Windows
// folder UAC redirects when the user's token allows it (a standard user, or an
// administrator not elevated, with UAC on).
bool RedirectionAllowed() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  DWORD allowed = 0, size = 0;
  const bool ok = GetTokenInformation(token, TokenVirtualizationAllowed, &allowed, sizeof allowed, &size);
  CloseHandle(token);
  return ok && allowed != 0;
}

}  // namespace

bool MoveReplacing(const QString& from, const QString& to, FileError* error, int inUseWaitMs) {
  QElapsedTimer waited;
  waited.start();
  bool lookedAgain = false;
  for (;;) {
    // Write-through: the move is on disk when the call returns (NTFS has no folder flush).
    if (MoveFileExW(Wide(from).get(), Wide(to).get(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD code = GetLastError();
    const bool inUse = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
                       (code == ERROR_ACCESS_DENIED && (HeldOpenElsewhere(to) || HeldOpenElsewhere(from)));
    // A holder that let go between the move and the look: the move goes through now.
    if (code == ERROR_ACCESS_DENIED && !inUse && !lookedAgain) {
      lookedAgain = true;
      continue;
    }
    // Another program may be about to let go (a backup, a virus scanner, a report of
    // the suite that is closing).
    if (!inUse || waited.elapsed() >= inUseWaitMs) return Fail(error, code, inUse);
    Sleep(100);
  }
}

bool FlushFile(const QString& path) {
  // Windows flushes only through a handle that may write.
  const HANDLE h = CreateFileW(Wide(path).get(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool ok = FlushFileBuffers(h);
  CloseHandle(h);
  return ok;
}

bool FlushFolder(const QString&) { return true; }

bool SameFile(const QString& a, const QString& b) {
  // A handle that asks for nothing but the file's attributes: its close touches no lock
  // that another handle holds (Windows keeps byte-range locks per handle).
  const auto identity = [](const QString& path, BY_HANDLE_FILE_INFORMATION* info) {
    const HANDLE h = CreateFileW(Wide(path).get(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileInformationByHandle(h, info);
    CloseHandle(h);
    return ok;
  };
  BY_HANDLE_FILE_INFORMATION ia {}, ib {};
  if (!identity(a, &ia) || !identity(b, &ib)) return false;
  return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
         ia.nFileIndexLow == ib.nFileIndexLow;
}

bool MakeHardLink(const QString& existing, const QString& link, FileError* error) {
  if (!CreateHardLinkW(Wide(link).get(), Wide(existing).get(), nullptr)) return Fail(error, GetLastError());
  return true;
}

bool RemoveFile(const QString& path, FileError* error) {
  const Wide name(path);
  if (DeleteFileW(name.get())) return true;
  DWORD code = GetLastError();
  if (code == ERROR_FILE_NOT_FOUND) return true;
  // A read-only file is removed as on Unix, where the folder's permission decides.
  const DWORD attributes = GetFileAttributesW(name.get());
  if (code == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
      SetFileAttributesW(name.get(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY))) {
    if (DeleteFileW(name.get())) return true;
    code = GetLastError();
    SetFileAttributesW(name.get(), attributes);
  }
  return Fail(error, code);
}

bool TakeOverFile(const QString& original, const QString& copy, FileError* error) {
  // Owner and mode have no meaning here and a new file takes its folder's permissions;
  // what a user sets on the file itself are its attributes.
  const DWORD attributes = GetFileAttributesW(Wide(original).get());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Fail(error, GetLastError());
  // Flushed first: a read-only file no longer opens for the flush.
  if (!FlushFile(copy)) return Fail(error, GetLastError());
  const DWORD kept = attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                   FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
  if (!SetFileAttributesW(Wide(copy).get(), kept ? kept : FILE_ATTRIBUTE_NORMAL)) return Fail(error, GetLastError());
  return true;
}

bool IsReadableRegularFile(const QString& path) {
  if (path.isEmpty()) return false;
  // A folder does not open without backup semantics; a device ("CON", "NUL", a pipe)
  // opens but is not a disk file.
  const HANDLE h = CreateFileW(Wide(path).get(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool disk = GetFileType(h) == FILE_TYPE_DISK;
  CloseHandle(h);
  return disk;
}

bool OpenFilesCanBeReplaced() { return false; }

QByteArray SqliteFileName(const QString& path) {
  // SQLite reads a UTF-8 name and opens it with the wide calls; QFile::encodeName would
  // give the ANSI code page, which loses every letter outside it.
  return QDir::toNativeSeparators(path).toUtf8();
}

void InstallStopHandler() { SetConsoleCtrlHandler(OnConsoleEvent, TRUE); }

StopRequest StopRequested() { return static_cast<StopRequest>(g_stop.load()); }

void IgnoreBrokenPipe() {
  // Windows has no such signal: a write to a pipe whose reader has gone fails.
}

bool CanRedrawLine(std::FILE* stream) {
  const HANDLE h = StandardHandle(stream);
  DWORD mode = 0;
  if (!IsConsole(h, &mode)) return false;
  if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
  // Consoles before Windows 10 refuse it; the progress then goes as plain lines.
  return SetConsoleMode(h, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

void WriteText(std::FILE* stream, const QString& text) {
  const HANDLE h = StandardHandle(stream);
  DWORD mode = 0;
  if (IsConsole(h, &mode)) {
    // The console shows UTF-16 as it is, whatever its code page (cmd.exe's is the OEM
    // one, 850 in Brazil).
    std::fflush(stream);
    DWORD written = 0;
    WriteConsoleW(h, text.utf16(), static_cast<DWORD>(text.size()), &written, nullptr);
    return;
  }
  std::fputs(text.toUtf8().constData(), stream);
  std::fflush(stream);
}

QStringList Arguments(int, char**) { return SplitWindowsCommandLine(QString::fromWCharArray(GetCommandLineW())); }

SettingsFile SuiteSettingsFile() {
  wchar_t folder[MAX_PATH + 1] = {};
  const UINT length = GetWindowsDirectoryW(folder, MAX_PATH + 1);
  const QString windows = length > 0 && length <= MAX_PATH ? QString::fromWCharArray(folder, static_cast<int>(length))
                                                           : qEnvironmentVariable("SystemRoot");
  // Qt's generic data location on Windows is the user's local application data folder.
  const QString local = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return VirtualStoreSettings(windows, local, RedirectionAllowed(), QStringLiteral("Tevra.ini"));
}

QString DefaultExportFolder(const QString& brand) { return QStringLiteral("C:\\") + brand + u'\\'; }

// Large pages need a privilege that the suite's users do not hold: nothing to hint.
void PreferLargePages(void*, std::size_t) {}

}  // namespace host::platform
