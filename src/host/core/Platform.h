#pragma once
// What differs between the systems the programs run on (Linux and Windows), behind one
// interface: replacing, flushing and linking files, the console (stop requests, terminal,
// text, arguments), file names handed to SQLite and where the suite's settings file lives.
// One source file per system implements it (PlatformUnix.cpp, PlatformWindows.cpp) and the
// build picks it, so no caller asks which system it runs on; what is computed the same way
// everywhere is in PlatformRules.cpp.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdio>

namespace host::platform {

// --- files ---

// Why a file operation failed: a Portuguese clause ("sem permissão", "o disco está
// cheio"), and whether another program holding the file open was the reason.
struct FileError {
  QString why;
  bool inUse = false;
};

// Moves `from` over `to` in one step: the old `to`, if any, is replaced and never left
// half written (rename(2); MoveFileExW with replace and write-through). Where an open
// file cannot be replaced (Windows, where SQLite and most programs open without delete
// sharing) it tries again for `inUseWaitMs` before it gives up with `inUse` set.
bool MoveReplacing(const QString& from, const QString& to, FileError* error = nullptr, int inUseWaitMs = 3000);

// Makes a file's contents durable (fsync; FlushFileBuffers on a handle opened for
// writing). False when the file cannot be opened or the disk refuses.
bool FlushFile(const QString& path);

// Makes a folder's entries (files created, renamed or removed in it) durable where the
// system keeps them apart from the files (a folder's fsync on Linux); true where the file
// system journals them itself (NTFS).
bool FlushFolder(const QString& folder);

// Gives `existing` the second name `link`. False where the volume has no hard links (FAT,
// many network shares) or refuses; the caller then copies.
bool MakeHardLink(const QString& existing, const QString& link, FileError* error = nullptr);

// True when `a` and `b` are names of one file (hard links). Looks at the files without
// opening them where the system allows (Unix: opening and closing would drop this
// process's locks on the file).
bool SameFile(const QString& a, const QString& b);

// Removes a file; a symbolic link is removed itself, never what it points to.
bool RemoveFile(const QString& path, FileError* error = nullptr);

// Gives `copy`, which is about to replace `original`, what the system keeps beside the
// contents (mode and, where this process may set it, owner on Unix; the read-only and
// hidden attributes on Windows) and makes its contents durable.
bool TakeOverFile(const QString& original, const QString& copy, FileError* error = nullptr);

// True when `path` is a regular file that opens for reading. A FIFO or a device is not,
// and probing one never waits for a writer.
bool IsReadableRegularFile(const QString& path);

// True where a file that this process holds open can still be replaced by a rename over
// it (Unix); false where the open handle would stop the rename (Windows).
bool OpenFilesCanBeReplaced();

// The name of a file as SQLite's open functions take it (UTF-8 on Windows, whatever the
// system's ANSI code page; the file system's own encoding on Unix).
QByteArray SqliteFileName(const QString& path);

// What a C library error number (errno) means, in Portuguese.
QString DescribeErrno(int code);

// --- console ---

enum class StopRequest { None, Interrupt, Terminate };

// From now on Ctrl-C and SIGTERM (Unix), or Ctrl-C, Ctrl-Break and closing the console
// (Windows), only record the request; the work polls StopRequested() and ends in order.
// Closing the console gives the process a few seconds at most: it is held until the
// program ends by itself or the system ends it.
void InstallStopHandler();

// The request recorded since InstallStopHandler(): Interrupt for Ctrl-C (and
// Ctrl-Break), Terminate for SIGTERM or a closed console.
StopRequest StopRequested();

// Output to a pipe whose reader has gone fails instead of ending the program.
void IgnoreBrokenPipe();

// True when `stream` (stdout or stderr) is a terminal on which a line can be redrawn in
// place (carriage return and the erase-line escape). On a Windows console this switches
// on its virtual-terminal processing where the console has it.
bool CanRedrawLine(std::FILE* stream);

// Writes `text` to `stream` (stdout or stderr) so that a terminal shows it as written
// (UTF-16 to a Windows console, whatever its code page), UTF-8 to a file or a pipe.
void WriteText(std::FILE* stream, const QString& text);

// The command-line arguments, the program's name first, as the user typed them: decoded
// from the system's encoding on Unix; on Windows read as UTF-16 from the command line
// itself (see SplitWindowsCommandLine).
QStringList Arguments(int argc, char** argv);

// --- settings ---

// The suite's settings file ("Tevra.ini"): the file read and written, and where a write
// goes instead when that file's folder refuses it (empty when nowhere).
struct SettingsFile {
  QString path;
  QString redirected;
};

// Unix: $XDG_CONFIG_HOME/Tevra.ini when that variable holds an absolute folder, else
// ~/.config/Tevra.ini. Windows: where the suite's 32-bit programs find it by its bare
// name, by Windows' rules (see VirtualStoreSettings).
SettingsFile SuiteSettingsFile();

// Where the export of `brand` is looked for when the settings name no folder: Windows
// "C:\<brand>\", where the brands' programs write it; elsewhere ~/<brand>/. With its
// final separator.
QString DefaultExportFolder(const QString& brand);

// --- memory ---

// A hint that the large buffer at `data` is about to be filled and is better backed by
// large pages: far fewer faults on first touch where each one costs much (virtual
// machines). Linux: the whole large pages inside it are marked for transparent huge
// pages; elsewhere nothing.
void PreferLargePages(void* data, std::size_t bytes);

// --- rules of Windows that are plain computations, built and tested on every system ---

// Splits a Windows command line into arguments. As with the C runtime, blanks outside
// quotes separate arguments and a run of backslashes is literal unless a quote follows.
// Unlike it, a quote always opens or closes quoting and is never part of an argument (no
// file name holds one), so the folder typed as "C:\Exportações\Cromavel\" keeps its final
// backslash and does not swallow the next argument; the backslashes before a quote are
// halved, rounding up (a program that quotes by the runtime's rules doubles them).
QStringList SplitWindowsCommandLine(const QString& line);

// The settings file that a 32-bit program without a manifest opens by the bare name
// `name`: the profile functions look for it in `windowsFolder`. Where Windows redirects
// such programs' writes (`redirection`: UAC on and a token that allows it), a copy in
// `localAppData`/VirtualStore/<the Windows folder without its drive> is read and written
// whenever it exists; the first write that the Windows folder refuses makes that copy.
SettingsFile VirtualStoreSettings(const QString& windowsFolder, const QString& localAppData, bool redirection,
                                  const QString& name);

}  // namespace host::platform
