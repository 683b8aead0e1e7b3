/*
 * Puts a layer in front of the engine's default file layer: for a main database file, Open places
 * a GatheringFile header before the default layer's own file in one allocation and gives it a 1
 * MiB block. Write appends each write that starts where the gathered bytes end and sends the block
 * on when a write does not follow or would overflow it. WriteOut hands the block to the underlying
 * file in calls of at most 64 KiB. Read writes out only when it overlaps the block, and every
 * other method that touches contents or size writes out first. Journal and temporary files bypass
 * the layer entirely.
 */
#include "catalogue/store/WorkFileVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace catalogue {
namespace {

// Size of the gathering block. Write keeps blockBytes at or below it, since a write that would
// pass it sends the block on first.
constexpr int kBlockBytes = 1 << 20;
constexpr int kCallBytes = 65536;

// The engine's file of the underlying layer follows this header in the same allocation.
struct GatheringFile {
  sqlite3_file base;
  sqlite3_file* real;
  unsigned char* block;
  sqlite3_int64 blockStart;
  int blockBytes;
};

sqlite3_vfs* g_real = nullptr;

// Walks the block in steps of kCallBytes. For 200000 gathered bytes that is three calls of 65536
// and one of 3392. It stops at the first failure, but the block is emptied either way, so failed
// bytes are not retried.
int WriteOut(GatheringFile* f) {
  if (f->blockBytes == 0) return SQLITE_OK;
  // The underlying layer takes at most the largest page in one call.
  int rc = SQLITE_OK;
  for (int done = 0; rc == SQLITE_OK && done < f->blockBytes; done += kCallBytes) {
    rc = f->real->pMethods->xWrite(f->real, f->block + done, std::min(kCallBytes, f->blockBytes - done),
                                   f->blockStart + done);
  }
  f->blockBytes = 0;
  return rc;
}

GatheringFile* Of(sqlite3_file* file) { return reinterpret_cast<GatheringFile*>(file); }

int Close(sqlite3_file* file) {
  GatheringFile* f = Of(file);
  int rc = WriteOut(f);
  // The underlying file is closed even when writing out failed, and the first error is the one
  // returned.
  const int closed = f->real->pMethods ? f->real->pMethods->xClose(f->real) : SQLITE_OK;
  sqlite3_free(f->block);
  f->block = nullptr;
  return rc == SQLITE_OK ? closed : rc;
}

int Read(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
  GatheringFile* f = Of(file);
  // Overlap test of [offset, offset+amount) against the gathered range. With blockStart 4096 and
  // blockBytes 8192, a read of 4096 bytes at 12288 misses the block and is served without writing
  // out.
  if (f->blockBytes > 0 && offset < f->blockStart + f->blockBytes && offset + amount > f->blockStart) {
    if (const int rc = WriteOut(f); rc != SQLITE_OK) return rc;
  }
  return f->real->pMethods->xRead(f->real, out, amount, offset);
}

int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  GatheringFile* f = Of(file);
  const bool follows = f->blockBytes > 0 && offset == f->blockStart + f->blockBytes;
  // A fresh block begins here when the block is empty, when this write does not follow it, or when
  // it would pass 1 MiB. A write larger than kCallBytes that starts a block goes straight through;
  // one that follows is gathered and split later by WriteOut.
  if (!follows || f->blockBytes + amount > kBlockBytes) {
    if (const int rc = WriteOut(f); rc != SQLITE_OK) return rc;
    if (amount > kCallBytes) return f->real->pMethods->xWrite(f->real, data, amount, offset);
    f->blockStart = offset;
  }
  std::memcpy(f->block + f->blockBytes, data, static_cast<size_t>(amount));
  f->blockBytes += amount;
  return SQLITE_OK;
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
  GatheringFile* f = Of(file);
  if (const int rc = WriteOut(f); rc != SQLITE_OK) return rc;
  return f->real->pMethods->xTruncate(f->real, size);
}

int Sync(sqlite3_file* file, int flags) {
  GatheringFile* f = Of(file);
  if (const int rc = WriteOut(f); rc != SQLITE_OK) return rc;
  return f->real->pMethods->xSync(f->real, flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
  GatheringFile* f = Of(file);
  if (const int rc = WriteOut(f); rc != SQLITE_OK) return rc;
  return f->real->pMethods->xFileSize(f->real, size);
}

// Lock does not write out, but Unlock does, so gathered pages reach the underlying file before a
// lock is given up.
int Lock(sqlite3_file* file, int level) {
  GatheringFile* f = Of(file);
  return f->real->pMethods->xLock(f->real, level);
}

int Unlock(sqlite3_file* file, int level) {
  GatheringFile* f = Of(file);
  if (const int rc = WriteOut(f); rc != SQLITE_OK) return rc;
  return f->real->pMethods->xUnlock(f->real, level);
}

int CheckReservedLock(sqlite3_file* file, int* out) {
  GatheringFile* f = Of(file);
  return f->real->pMethods->xCheckReservedLock(f->real, out);
}

int FileControl(sqlite3_file* file, int op, void* arg) {
  GatheringFile* f = Of(file);
  if (const int rc = WriteOut(f); rc != SQLITE_OK) return rc;
  return f->real->pMethods->xFileControl(f->real, op, arg);
}

int SectorSize(sqlite3_file* file) {
  GatheringFile* f = Of(file);
  return f->real->pMethods->xSectorSize(f->real);
}

int DeviceCharacteristics(sqlite3_file* file) {
  GatheringFile* f = Of(file);
  return f->real->pMethods->xDeviceCharacteristics(f->real);
}

// Version 1: no shared memory (the file has no WAL) and no memory mapping, so every
// page passes through Read and Write above.
const sqlite3_io_methods kMethods = {
    1,      &Close,     &Read,         &Write,  &Truncate, &Sync, &FileSize, &Lock, &Unlock, &CheckReservedLock,
    &FileControl, &SectorSize, &DeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  (void)vfs;
  // Only the database file itself gathers its pages; its journal and temporary files
  // are the underlying layer's own, opened in place.
  if (!(flags & SQLITE_OPEN_MAIN_DB)) return g_real->xOpen(g_real, name, file, flags, outFlags);
  GatheringFile* f = Of(file);
  // Zeroing leaves base.pMethods null until the underlying open succeeds. On any failure below,
  // the engine calls no method of this file, which is why the block and the underlying file are
  // released here.
  std::memset(f, 0, sizeof(GatheringFile));
  // The underlying file lives right after the header. This works because szOsFile adds the
  // underlying layer's szOsFile to sizeof(GatheringFile).
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  f->block = static_cast<unsigned char*>(sqlite3_malloc(kBlockBytes));
  if (!f->block) return SQLITE_NOMEM;
  const int rc = g_real->xOpen(g_real, name, f->real, flags, outFlags);
  if (rc != SQLITE_OK) {
    if (f->real->pMethods) f->real->pMethods->xClose(f->real);
    sqlite3_free(f->block);
    f->block = nullptr;
    return rc;
  }
  f->base.pMethods = &kMethods;
  return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) { return g_real->xDelete(g_real, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return g_real->xFullPathname(g_real, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void DlError(sqlite3_vfs*, int size, char* out) { g_real->xDlError(g_real, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return g_real->xDlSym(g_real, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { g_real->xDlClose(g_real, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return g_real->xRandomness(g_real, size, out); }
int Sleep(sqlite3_vfs*, int micro) { return g_real->xSleep(g_real, micro); }
int CurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) {
  // The underlying layer may leave xGetLastError null, and 0 is answered then.
  return g_real->xGetLastError ? g_real->xGetLastError(g_real, size, out) : 0;
}

constexpr const char* kName = "tevra-work";

}  // namespace

const char* WorkFileVfsName() {
  // Registration happens once, however many threads ask. The first call takes whatever default
  // layer is current then as g_real.
  static std::once_flag once;
  std::call_once(once, [] {
    static sqlite3_vfs vfs{};
    g_real = sqlite3_vfs_find(nullptr);
    vfs.iVersion = 1;
    vfs.szOsFile = static_cast<int>(sizeof(GatheringFile)) + g_real->szOsFile;
    vfs.mxPathname = g_real->mxPathname;
    vfs.zName = kName;
    vfs.xOpen = &Open;
    vfs.xDelete = &Delete;
    vfs.xAccess = &Access;
    vfs.xFullPathname = &FullPathname;
    vfs.xDlOpen = &DlOpen;
    vfs.xDlError = &DlError;
    vfs.xDlSym = &DlSym;
    vfs.xDlClose = &DlClose;
    vfs.xRandomness = &Randomness;
    vfs.xSleep = &Sleep;
    vfs.xCurrentTime = &CurrentTime;
    vfs.xGetLastError = &GetLastError;
    // The second argument 0 registers the layer without making it the default, so only connections
    // that name it use it.
    sqlite3_vfs_register(&vfs, 0);
  });
  return kName;
}

}  // namespace catalogue
