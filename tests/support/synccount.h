/*
 * Registers a copy of SQLite's default file system as the new default, so a connection opened
 * without naming another gets its files from open() here. Each file is a small header with the
 * real file behind it in the same memory; the header's method table passes calls on, and xSync
 * adds to a counter first. SQLite's callbacks receive no object of this class, so the replaced
 * system, the counted thread and the counters are static. Connections opened meanwhile must be
 * closed before the object goes, since SQLite still reaches m_vfs through them.
 */
#pragma once

// Counts SQLite's syncs to disk, per thread, of the connections opened while it
// lives: it stands in as SQLite's default file system, passing every call on to
// the one it replaces. One at a time; connections opened before it stay as they are.

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <thread>

class SyncCount
{
public:
    SyncCount()
    {
        s_real = sqlite3_vfs_find(nullptr);
        m_vfs = *s_real;
        m_vfs.zName = "sync count";
        // SQLite allocates this many bytes per file, so the header and the real file both fit:
        // with a 16-byte header and a real size of 120, it is 136.
        m_vfs.szOsFile = int(sizeof(File)) + s_real->szOsFile;
        m_vfs.xOpen = &SyncCount::open;
        m_vfs.pNext = nullptr;
        s_counted = std::this_thread::get_id();
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~SyncCount()
    {
        // Unregister first, then make the replaced system the default again, so no new connection
        // can pick up m_vfs.
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(s_real, 1);
    }
    SyncCount(const SyncCount &) = delete;
    SyncCount &operator=(const SyncCount &) = delete;

    // Syncs made on the thread that made this, and on the others.
    int here() const { return s_here; }
    int elsewhere() const { return s_elsewhere; }
    void reset()
    {
        s_here = 0;
        s_elsewhere = 0;
    }

private:
    struct File
    {
        // Must stay first: SQLite holds a pointer to this member, and the casts take it for the
        // whole File.
        sqlite3_file base;
        sqlite3_file *real;
    };

    static sqlite3_file *real(sqlite3_file *file) { return reinterpret_cast<File *>(file)->real; }

    static int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
    {
        auto *own = reinterpret_cast<File *>(file);
        own->real = reinterpret_cast<sqlite3_file *>(own + 1);
        const int code = s_real->xOpen(s_real, name, own->real, flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even after a failed open, so it is set
        // exactly when the real file set its own.
        own->base.pMethods = own->real->pMethods ? methods() : nullptr;
        return code;
    }

    static const sqlite3_io_methods *methods()
    {
        static const sqlite3_io_methods table = [] {
            sqlite3_io_methods m;
            std::memset(&m, 0, sizeof m);
            // Version 3 announces the shared-memory and memory-mapping calls too, which the real
            // file must therefore offer.
            m.iVersion = 3;
            m.xClose = [](sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); };
            m.xRead = [](sqlite3_file *f, void *b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); };
            m.xWrite = [](sqlite3_file *f, const void *b, int n, sqlite3_int64 o) {
                return real(f)->pMethods->xWrite(real(f), b, n, o);
            };
            m.xTruncate = [](sqlite3_file *f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); };
            m.xSync = [](sqlite3_file *f, int flags) {
                // Counted before the call, so a sync that fails counts as well.
                ++(std::this_thread::get_id() == s_counted ? s_here : s_elsewhere);
                return real(f)->pMethods->xSync(real(f), flags);
            };
            m.xFileSize = [](sqlite3_file *f, sqlite3_int64 *s) { return real(f)->pMethods->xFileSize(real(f), s); };
            m.xLock = [](sqlite3_file *f, int l) { return real(f)->pMethods->xLock(real(f), l); };
            m.xUnlock = [](sqlite3_file *f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
            m.xCheckReservedLock = [](sqlite3_file *f, int *r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); };
            m.xFileControl = [](sqlite3_file *f, int op, void *a) { return real(f)->pMethods->xFileControl(real(f), op, a); };
            m.xSectorSize = [](sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); };
            m.xDeviceCharacteristics = [](sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
            m.xShmMap = [](sqlite3_file *f, int i, int s, int e, void volatile **p) {
                return real(f)->pMethods->xShmMap(real(f), i, s, e, p);
            };
            m.xShmLock = [](sqlite3_file *f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); };
            m.xShmBarrier = [](sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); };
            m.xShmUnmap = [](sqlite3_file *f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); };
            m.xFetch = [](sqlite3_file *f, sqlite3_int64 o, int n, void **p) { return real(f)->pMethods->xFetch(real(f), o, n, p); };
            m.xUnfetch = [](sqlite3_file *f, sqlite3_int64 o, void *p) { return real(f)->pMethods->xUnfetch(real(f), o, p); };
            return m;
        }();
        return &table;
    }

    sqlite3_vfs m_vfs;
    static inline sqlite3_vfs *s_real = nullptr;
    static inline std::thread::id s_counted;
    static inline std::atomic<int> s_here{0};
    static inline std::atomic<int> s_elsewhere{0};
};
