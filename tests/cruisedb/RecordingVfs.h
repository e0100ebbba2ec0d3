/*
 * Passes every file operation on to SQLite's default file layer and logs writes and syncs on the
 * way. Constructing a RecordingVfs registers the layer once per process and empties the log. A
 * database opened under kName then gets its files from Open, which wraps the real file, and Seen
 * gives the calls in order. The log belongs to the process and not to the object, so a second
 * instance clears what the first has seen.
 */
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

namespace tavo::test {

// SQLite's own file layer, noting every write and sync with the file's name, in order: what
// reaches which file, and whether it was put on the disk after its last write.
class RecordingVfs {
public:
    static constexpr const char* kName = "tavo-recording";
    struct Call {
        std::string op;  // "write" or "sync"
        std::string file;
    };

    RecordingVfs() {
        static bool registered = [] {
            // A copy of the default layer, so whatever is not replaced below, such as deleting
            // files, works as before. It is static because SQLite keeps the pointer after
            // registration.
            static sqlite3_vfs vfs = *sqlite3_vfs_find(nullptr);
            vfs.pAppData = sqlite3_vfs_find(nullptr);
            vfs.zName = kName;
            vfs.pNext = nullptr;
            // SQLite allocates this many bytes per file before it calls xOpen: room for our File
            // with the real layer's own structure behind it.
            vfs.szOsFile = static_cast<int>(sizeof(File)) + static_cast<sqlite3_vfs*>(vfs.pAppData)->szOsFile;
            vfs.xOpen = Open;
            // The 0 keeps this from becoming the default layer, so only connections that ask for
            // it by name are recorded.
            return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
        }();
        (void)registered;
        Calls().clear();
    }
    ~RecordingVfs() { Calls().clear(); }
    const std::vector<Call>& Seen() const { return Calls(); }

private:
    struct File {
        // Must stay first: SQLite hands back a pointer to this base, and Of casts it to the whole
        // File.
        sqlite3_file base;
        sqlite3_file* real;
        const char* name;
    };
    static std::vector<Call>& Calls() {
        static std::vector<Call> calls;
        return calls;
    }
    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* Real(sqlite3_file* f) { return Of(f)->real; }
    static void Note(const char* op, sqlite3_file* f) {
        // SQLite opens some temporary files without a name, and these are logged with an empty
        // one.
        Calls().push_back({op, Of(f)->name ? Of(f)->name : ""});
    }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        // Version 2 includes the shared-memory calls that WAL needs but not the memory-mapped
        // fetches, hence the two null entries at the end.
        static const sqlite3_io_methods methods = {
            2,
            [](sqlite3_file* f) {
                return Real(f)->pMethods ? Real(f)->pMethods->xClose(Real(f)) : SQLITE_OK;
            },
            [](sqlite3_file* f, void* data, int n, sqlite3_int64 at) {
                return Real(f)->pMethods->xRead(Real(f), data, n, at);
            },
            [](sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
                // Noted before the real call, so a write that fails is in the log too.
                Note("write", f);
                return Real(f)->pMethods->xWrite(Real(f), data, n, at);
            },
            [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
            [](sqlite3_file* f, int flags) {
                Note("sync", f);
                return Real(f)->pMethods->xSync(Real(f), flags);
            },
            [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
            [](sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); },
            [](sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); },
            [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
            [](sqlite3_file* f, int op, void* arg) {
                return Real(f)->pMethods->xFileControl(Real(f), op, arg);
            },
            [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
            [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
            [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
                return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
            },
            [](sqlite3_file* f, int at, int n, int flags) {
                return Real(f)->pMethods->xShmLock(Real(f), at, n, flags);
            },
            [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
            [](sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); },
            nullptr,
            nullptr};
        File* recorded = Of(file);
        recorded->base.pMethods = nullptr;
        recorded->real = reinterpret_cast<sqlite3_file*>(recorded + 1);
        recorded->real->pMethods = nullptr;
        recorded->name = name;  // SQLite keeps the name until the file is closed
        auto* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
        const int rc = base->xOpen(base, name, recorded->real, flags, outFlags);
        // SQLite closes a file whose methods are set even when opening it failed, so they are set
        // only if the real layer has set its own.
        if (recorded->real->pMethods) recorded->base.pMethods = &methods;
        return rc;
    }
};

}  // namespace tavo::test
