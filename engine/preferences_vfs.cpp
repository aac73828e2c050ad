/*
 * Joins the two writes of a log frame into one by standing between SQLite and the default file
 * system. Open wraps the real file in a File; on a log file Write sets a 24-byte header aside, and
 * the page that lands right behind it goes out with it in a single call. Calls that touch the
 * file's bytes, locks or shared memory go through WriteHeld first, and if that fails the real call
 * is not made; Close alone goes on. Name fills the table and registers it once.
 */
#include "engine/preferences_vfs.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>

namespace engine::preferences_vfs {

namespace {

constexpr int kFrameHeader = 24;     // a log frame's header, written just before its page
constexpr int kLargestPage = 65536;  // SQLite's largest page

// The default file system at the time of the call (another layer may stand there, as in tests).
sqlite3_vfs* Base() { return sqlite3_vfs_find(nullptr); }

// An open file: our methods in front, the default file system's own file (on the heap) behind.
struct File {
  // Stays first: SQLite hands around a sqlite3_file pointer to this memory, and Of casts it back
  // to the whole File.
  sqlite3_file file;
  sqlite3_file* real;
  // Log files only: room for a frame's header and the largest page, and whether a header waits
  // there for the page SQLite writes next, at the bytes that follow it.
  unsigned char* joined;
  bool held;
  sqlite3_int64 heldAt;
};

File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* Real(sqlite3_file* f) { return Of(f)->real; }

// Writes a header that still waits; every call but its page's write does this first.
int WriteHeld(sqlite3_file* file) {
  File* f = Of(file);
  if (!f->held) return SQLITE_OK;
  // Falls before the write, so a header whose write fails is reported once and not tried again.
  f->held = false;
  return f->real->pMethods->xWrite(f->real, f->joined, kFrameHeader, f->heldAt);
}

// With a header held at 32, a page of 4096 bytes at 56 goes out as one write of 4120 bytes at 32.
// Only place and size are compared, not what the bytes are: whatever follows directly makes one
// unbroken run, so the file ends up the same.
int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 at) {
  File* f = Of(file);
  if (f->held && at == f->heldAt + kFrameHeader && amount > 0 && amount <= kLargestPage) {
    f->held = false;
    std::memcpy(f->joined + kFrameHeader, data, static_cast<size_t>(amount));
    return f->real->pMethods->xWrite(f->real, f->joined, kFrameHeader + amount, f->heldAt);
  }
  // A write anywhere else ends the wait. The old header goes out before `joined` is filled again,
  // or the new one would overwrite it.
  if (int rc = WriteHeld(file); rc != SQLITE_OK) return rc;
  if (f->joined && amount == kFrameHeader) {
    std::memcpy(f->joined, data, kFrameHeader);
    f->held = true;
    f->heldAt = at;
    // Success is answered before anything reached the file; a failure shows up in the result of
    // the call that writes the header.
    return SQLITE_OK;
  }
  return f->real->pMethods->xWrite(f->real, data, amount, at);
}

int Close(sqlite3_file* file) {
  // The header needs the file still open. Its error wins over the close's result, as no later call
  // could report it.
  const int held = WriteHeld(file);
  const int rc = Real(file)->pMethods->xClose(Real(file));
  std::free(Of(file)->joined);
  std::free(Of(file)->real);
  return held != SQLITE_OK ? held : rc;
}

constexpr sqlite3_io_methods kMethods = {
    3,
    Close,
    [](sqlite3_file* f, void* out, int amount, sqlite3_int64 at) {
      if (int rc = WriteHeld(f); rc != SQLITE_OK) return rc;
      return Real(f)->pMethods->xRead(Real(f), out, amount, at);
    },
    Write,
    [](sqlite3_file* f, sqlite3_int64 size) {
      // A header written after the cut could make the file grow again.
      if (int rc = WriteHeld(f); rc != SQLITE_OK) return rc;
      return Real(f)->pMethods->xTruncate(Real(f), size);
    },
    [](sqlite3_file* f, int flags) {
      if (int rc = WriteHeld(f); rc != SQLITE_OK) return rc;
      return Real(f)->pMethods->xSync(Real(f), flags);
    },
    [](sqlite3_file* f, sqlite3_int64* size) {
      if (int rc = WriteHeld(f); rc != SQLITE_OK) return rc;
      // Without this the size could come out up to 24 bytes short.
      return Real(f)->pMethods->xFileSize(Real(f), size);
    },
    [](sqlite3_file* f, int lock) {
      if (int rc = WriteHeld(f); rc != SQLITE_OK) return rc;
      return Real(f)->pMethods->xLock(Real(f), lock);
    },
    [](sqlite3_file* f, int lock) {
      if (int rc = WriteHeld(f); rc != SQLITE_OK) return rc;
      return Real(f)->pMethods->xUnlock(Real(f), lock);
    },
    [](sqlite3_file* f, int* out) {
      if (int rc = WriteHeld(f); rc != SQLITE_OK) return rc;
      return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    },
    [](sqlite3_file* f, int op, void* arg) {
      if (int rc = WriteHeld(f); rc != SQLITE_OK) return rc;
      return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    },
    [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
    [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
      if (int rc = WriteHeld(f); rc != SQLITE_OK) return rc;
      return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
      if (int rc = WriteHeld(f); rc != SQLITE_OK) return rc;
      return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    },
    [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
    [](sqlite3_file* f, int deleteFlag) {
      if (int rc = WriteHeld(f); rc != SQLITE_OK) return rc;
      return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
    },
    [](sqlite3_file* f, sqlite3_int64 at, int amount, void** out) {
      if (int rc = WriteHeld(f); rc != SQLITE_OK) return rc;
      return Real(f)->pMethods->xFetch(Real(f), at, amount, out);
    },
    [](sqlite3_file* f, sqlite3_int64 at, void* page) {
      if (int rc = WriteHeld(f); rc != SQLITE_OK) return rc;
      return Real(f)->pMethods->xUnfetch(Real(f), at, page);
    },
};

// One io_methods table per version the default file system's files may have: SQLite calls only
// the methods of the version it is given.
sqlite3_io_methods MethodsOfVersion(int version) {
  sqlite3_io_methods m = kMethods;
  m.iVersion = version < kMethods.iVersion ? version : kMethods.iVersion;
  return m;
}
const sqlite3_io_methods kMethodsOfVersion[] = {MethodsOfVersion(1), MethodsOfVersion(2),
                                                MethodsOfVersion(3)};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  File* f = Of(file);
  // No constructor runs on the memory SQLite passes in, so each field is set here. pMethods stays
  // null until the end because SQLite calls xClose only on a file that has methods, even after a
  // failed open.
  f->file.pMethods = nullptr;
  f->joined = nullptr;
  f->held = false;
  f->heldAt = 0;
  sqlite3_vfs* base = Base();
  // Zeroed, so that pMethods reads as null below if xOpen returns without setting it.
  f->real = static_cast<sqlite3_file*>(std::calloc(1, static_cast<size_t>(base->szOsFile)));
  if (!f->real) return SQLITE_NOMEM;
  const int rc = base->xOpen(base, name, f->real, flags, outFlags);
  if (!f->real->pMethods) {
    std::free(f->real);
    f->real = nullptr;
    return rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
  }
  // Without this block, on other files or when malloc fails, Write never holds a header and passes
  // each write on as it comes.
  if (rc == SQLITE_OK && (flags & SQLITE_OPEN_WAL))
    f->joined = static_cast<unsigned char*>(std::malloc(kFrameHeader + kLargestPage));
  // Reached with a failed rc too when the real file has methods: SQLite then calls Close, which
  // closes and frees it.
  const int version = f->real->pMethods->iVersion;
  // Version 1 or less takes index 0, 2 takes 1, and 3 or more takes 2, so SQLite calls no method
  // newer than the real file's version.
  f->file.pMethods = &kMethodsOfVersion[version <= 1 ? 0 : version >= 3 ? 2 : 1];
  return rc;
}

sqlite3_vfs MakeVfs() {
  sqlite3_vfs vfs{};
  sqlite3_vfs* base = Base();
  vfs.iVersion = 2;
  vfs.szOsFile = static_cast<int>(sizeof(File));
  vfs.mxPathname = base->mxPathname;
  vfs.zName = "preferences-joined-frames";
  vfs.xOpen = Open;
  vfs.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) {
    return Base()->xDelete(Base(), name, syncDir);
  };
  vfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
    return Base()->xAccess(Base(), name, flags, out);
  };
  vfs.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
    return Base()->xFullPathname(Base(), name, size, out);
  };
  // Extensions are never loaded through the store's connection; these only keep the table whole.
  vfs.xDlOpen = [](sqlite3_vfs*, const char* name) -> void* {
    return Base()->xDlOpen ? Base()->xDlOpen(Base(), name) : nullptr;
  };
  vfs.xDlError = [](sqlite3_vfs*, int size, char* out) {
    if (Base()->xDlError) Base()->xDlError(Base(), size, out);
  };
  vfs.xDlSym = [](sqlite3_vfs*, void* handle, const char* symbol) -> void (*)(void) {
    return Base()->xDlSym ? Base()->xDlSym(Base(), handle, symbol) : nullptr;
  };
  vfs.xDlClose = [](sqlite3_vfs*, void* handle) {
    if (Base()->xDlClose) Base()->xDlClose(Base(), handle);
  };
  vfs.xRandomness = [](sqlite3_vfs*, int size, char* out) {
    return Base()->xRandomness(Base(), size, out);
  };
  vfs.xSleep = [](sqlite3_vfs*, int micros) { return Base()->xSleep(Base(), micros); };
  vfs.xCurrentTime = [](sqlite3_vfs*, double* now) { return Base()->xCurrentTime(Base(), now); };
  vfs.xGetLastError = [](sqlite3_vfs*, int size, char* out) {
    return Base()->xGetLastError(Base(), size, out);
  };
  vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* now) {
    // The integer clock exists from version 2 on. An older base answers in days, turned into
    // milliseconds at 86,400,000 a day: 1.5 days give 129,600,000.
    sqlite3_vfs* b = Base();
    if (b->iVersion >= 2 && b->xCurrentTimeInt64) return b->xCurrentTimeInt64(b, now);
    double days = 0;
    const int rc = b->xCurrentTime(b, &days);
    *now = static_cast<sqlite3_int64>(days * 86400000.0);
    return rc;
  };
  return vfs;
}

}  // namespace

const char* Name() {
  // SQLite keeps the pointer it is given, so the table has to live as long as the registration.
  static sqlite3_vfs vfs{};
  static const bool registered = [] {
    if (sqlite3_initialize() != SQLITE_OK || !Base()) return false;
    vfs = MakeVfs();
    // The 0 keeps it from becoming the default. Base would otherwise find this very table, and
    // each call would pass on to itself.
    return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
  }();
  return registered ? vfs.zName : nullptr;
}

}  // namespace engine::preferences_vfs
