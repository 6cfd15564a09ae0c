/*
 * Puts a thin layer over SQLite's default VFS and registers it as the new default, so connections
 * that name no VFS go through it. Opening a file builds a pair in one block: our handle, whose
 * method table forwards each call, and the base layer's own handle behind it. Only the mapping of
 * shared memory changes behaviour, reporting a full disk as SQLITE_FULL instead of an I/O error or
 * a crash on a later write. The base and layer objects are filled in once and then only read, so
 * registration has to come before the connections that need it.
 */
#include "SqliteFiles.h"

#include <cerrno>
#include <cstdint>
#include <deque>
#include <mutex>
#include <sqlite3.h>
#include <sys/mman.h>
#include <unistd.h>

namespace dalvoria::data {

namespace {

sqlite3_vfs* base = nullptr; // the operating system's layer
// SQLite keeps a pointer to a registered VFS, so this needs static storage.
sqlite3_vfs layer;

// Ours first, the base layer's file right behind it in the same block.
struct File {
    // Has to stay the first member: SQLite hands back a pointer to it, which inner() casts to the
    // whole File.
    sqlite3_file ours;
    sqlite3_file* inner;
};

sqlite3_file* inner(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->inner;
}

// An exhausted quota (EDQUOT) counts as a full disk too.
bool diskFull(int err) {
    return err == ENOSPC || err == EDQUOT;
}

int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** pp) {
    sqlite3_file* in = inner(f);
    // Cleared so that an ENOSPC left by an earlier call is not taken for the cause of this
    // failure.
    errno = 0;
    const int rc = in->pMethods->xShmMap(in, region, size, extend, pp);
    // The mask strips the extended part of the code: SQLITE_IOERR_SHMSIZE is 4874, and 4874 & 0xff
    // is 10, SQLITE_IOERR.
    if (rc != SQLITE_OK) {
        // SQLite grows the file by writing into it and calls a refusal an
        // I/O error; it is a full disk.
        if ((rc & 0xff) == SQLITE_IOERR && diskFull(errno))
            return SQLITE_FULL;
        return rc; // SQLITE_READONLY: a mapping SQLite never writes
    }
    // Success with a null pointer means the region does not exist yet and extend was 0; there is
    // nothing to allocate.
    if (*pp == nullptr)
        return rc;
#ifdef MADV_POPULATE_WRITE
    // Allocating now turns the SIGBUS of a later write into an error. An
    // older kernel lacks the advice (EINVAL) and keeps SQLite's behaviour.
    static const uintptr_t page = uintptr_t(::sysconf(_SC_PAGESIZE));
    // madvise wants a page-aligned start, and a region may begin inside a larger page. With 64 KiB
    // pages, a region at 0x18000 of size 0x8000 gives start 0x10000 and end 0x20000.
    const uintptr_t start = reinterpret_cast<uintptr_t>(*pp) & ~(page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(*pp) + uintptr_t(size);
    if (::madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE) != 0 &&
        (errno == EFAULT || errno == ENOMEM || diskFull(errno))) {
        *pp = nullptr;
        return errno == ENOMEM ? SQLITE_NOMEM : SQLITE_FULL;
    }
#endif
    return rc;
}

// One table of methods per table of the base layer (it has a few, by the
// kind of locking), each forwarding to the inner file.
struct Methods {
    const sqlite3_io_methods* innerMethods;
    sqlite3_io_methods ours;
};

// Members left unset stay null, and iVersion is copied, so SQLite sees the same abilities as in
// the base table.
sqlite3_io_methods forwarding(const sqlite3_io_methods* m) {
    sqlite3_io_methods o{};
    o.iVersion = m->iVersion;
    o.xClose = [](sqlite3_file* f) {
        sqlite3_file* in = inner(f);
        const int rc = in->pMethods->xClose(in);
        // A null pMethods marks the handle as closed to SQLite.
        f->pMethods = nullptr;
        return rc;
    };
    o.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
        return inner(f)->pMethods->xRead(inner(f), b, n, at);
    };
    o.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
        return inner(f)->pMethods->xWrite(inner(f), b, n, at);
    };
    o.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
        return inner(f)->pMethods->xTruncate(inner(f), n);
    };
    o.xSync = [](sqlite3_file* f, int flags) { return inner(f)->pMethods->xSync(inner(f), flags); };
    o.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
        return inner(f)->pMethods->xFileSize(inner(f), n);
    };
    o.xLock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xLock(inner(f), l); };
    o.xUnlock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xUnlock(inner(f), l); };
    o.xCheckReservedLock = [](sqlite3_file* f, int* r) {
        return inner(f)->pMethods->xCheckReservedLock(inner(f), r);
    };
    o.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return inner(f)->pMethods->xFileControl(inner(f), op, arg);
    };
    o.xSectorSize = [](sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); };
    o.xDeviceCharacteristics = [](sqlite3_file* f) {
        return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
    };
    // The version is tested first because a version 1 table may end before the shared memory
    // members.
    if (m->iVersion >= 2 && m->xShmMap) {
        o.xShmMap = shmMap;
        o.xShmLock = [](sqlite3_file* f, int at, int n, int flags) {
            return inner(f)->pMethods->xShmLock(inner(f), at, n, flags);
        };
        o.xShmBarrier = [](sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); };
        o.xShmUnmap = [](sqlite3_file* f, int del) {
            return inner(f)->pMethods->xShmUnmap(inner(f), del);
        };
    }
    if (m->iVersion >= 3 && m->xFetch) {
        o.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** pp) {
            return inner(f)->pMethods->xFetch(inner(f), at, n, pp);
        };
        o.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
            return inner(f)->pMethods->xUnfetch(inner(f), at, p);
        };
    }
    return o;
}

// Finds or builds the table for m, matched by address. The lock covers both search and insertion,
// since connections may open on several threads; push_back on a deque leaves earlier entries where
// they are.
const sqlite3_io_methods* methodsFor(const sqlite3_io_methods* m) {
    static std::mutex lock;
    // Never shrinks, moves or goes away, not even at exit (a connection may
    // close after the statics are destroyed): the files keep pointers into it.
    static auto* known = new std::deque<Methods>;
    const std::lock_guard<std::mutex> hold(lock);
    for (const Methods& k : *known)
        if (k.innerMethods == m)
            return &k.ours;
    known->push_back(Methods{m, forwarding(m)});
    return &known->back().ours;
}

// SQLite allocates szOsFile bytes for f, enough for File and the base layer's file after it.
int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
    file->ours.pMethods = nullptr;
    const int rc = base->xOpen(base, name, file->inner, flags, outFlags);
    // Done even when xOpen failed: SQLite calls xClose whenever pMethods is set, and the inner
    // file then needs that call too.
    if (file->inner->pMethods)
        file->ours.pMethods = methodsFor(file->inner->pMethods);
    return rc;
}

} // namespace

void useSqliteFiles() {
    static std::once_flag once;
    // A second run would find our own layer as the default and make it forward to itself without
    // end.
    std::call_once(once, [] {
        base = sqlite3_vfs_find(nullptr);
        if (!base)
            return;
        // The copy keeps the base's version, path limit and application data; what follows
        // replaces the rest.
        layer = *base;
        layer.zName = "dalvoria";
        layer.pNext = nullptr;
        // For example, a 16-byte File and a base size of 120 make 136.
        layer.szOsFile = int(sizeof(File)) + base->szOsFile;
        layer.xOpen = open;
        // The other operations take the layer itself as an argument; they get the base one.
        layer.xDelete = [](sqlite3_vfs*, const char* n, int sync) {
            return base->xDelete(base, n, sync);
        };
        layer.xAccess = [](sqlite3_vfs*, const char* n, int flags, int* out) {
            return base->xAccess(base, n, flags, out);
        };
        layer.xFullPathname = [](sqlite3_vfs*, const char* n, int size, char* out) {
            return base->xFullPathname(base, n, size, out);
        };
        layer.xDlOpen = [](sqlite3_vfs*, const char* n) { return base->xDlOpen(base, n); };
        layer.xDlError = [](sqlite3_vfs*, int n, char* out) { base->xDlError(base, n, out); };
        layer.xDlSym = [](sqlite3_vfs*, void* h, const char* n) {
            return base->xDlSym(base, h, n);
        };
        layer.xDlClose = [](sqlite3_vfs*, void* h) { base->xDlClose(base, h); };
        layer.xRandomness = [](sqlite3_vfs*, int n, char* out) {
            return base->xRandomness(base, n, out);
        };
        layer.xSleep = [](sqlite3_vfs*, int us) { return base->xSleep(base, us); };
        layer.xCurrentTime = [](sqlite3_vfs*, double* t) { return base->xCurrentTime(base, t); };
        layer.xGetLastError = [](sqlite3_vfs*, int n, char* out) {
            return base->xGetLastError(base, n, out);
        };
        // Older VFS versions lack these later members, so the version decides whether they may be
        // read.
        if (base->iVersion >= 2 && base->xCurrentTimeInt64)
            layer.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) {
                return base->xCurrentTimeInt64(base, t);
            };
        if (base->iVersion >= 3) {
            layer.xSetSystemCall = [](sqlite3_vfs*, const char* n, sqlite3_syscall_ptr p) {
                return base->xSetSystemCall(base, n, p);
            };
            layer.xGetSystemCall = [](sqlite3_vfs*, const char* n) {
                return base->xGetSystemCall(base, n);
            };
            layer.xNextSystemCall = [](sqlite3_vfs*, const char* n) {
                return base->xNextSystemCall(base, n);
            };
        }
        // Comes last, as other threads can open files through the layer once it is registered; the
        // 1 makes it the default.
        sqlite3_vfs_register(&layer, 1);
    });
}

} // namespace dalvoria::data
