#include "cruisedb/CheckedVfs.h"

#include <sqlite3.h>

namespace tavo {
namespace {

constexpr const char* kName = "tavo-checked";

FileCallCheck& Check() {
    static FileCallCheck check;
    return check;
}

bool Allowed() {
    return !Check() || Check()();
}

struct CheckedFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<CheckedFile*>(file)->real;
}

int Close(sqlite3_file* f) {
    sqlite3_file* real = Real(f);
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    return Allowed() ? Real(f)->pMethods->xWrite(Real(f), data, amount, offset) : SQLITE_IOERR_WRITE;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Allowed() ? Real(f)->pMethods->xTruncate(Real(f), size) : SQLITE_IOERR_TRUNCATE;
}
int Sync(sqlite3_file* f, int flags) {
    return Allowed() ? Real(f)->pMethods->xSync(Real(f), flags) : SQLITE_IOERR_FSYNC;
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int remove) {
    return Real(f)->pMethods->xShmUnmap(Real(f), remove);
}

// Memory-mapped reads stay off (iVersion 2): every page goes through Read and Write.
const sqlite3_io_methods kMethods = {2,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     nullptr,
                                     nullptr};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* checked = reinterpret_cast<CheckedFile*>(file);
    checked->base.pMethods = nullptr;
    checked->real = reinterpret_cast<sqlite3_file*>(checked + 1);
    checked->real->pMethods = nullptr;
    if (!Allowed()) return SQLITE_CANTOPEN;
    sqlite3_vfs* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
    const int rc = base->xOpen(base, name, checked->real, flags, outFlags);
    if (checked->real->pMethods) checked->base.pMethods = &kMethods;
    return rc;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    sqlite3_vfs* base = static_cast<sqlite3_vfs*>(vfs->pAppData);
    return Allowed() ? base->xDelete(base, name, syncDir) : SQLITE_IOERR_DELETE;
}

sqlite3_vfs* Registered() {
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        sqlite3_vfs v = *base;
        v.pNext = nullptr;
        v.zName = kName;
        v.pAppData = base;
        v.szOsFile = static_cast<int>(sizeof(CheckedFile)) + base->szOsFile;
        v.xOpen = Open;
        v.xDelete = Delete;
        v.xAccess = [](sqlite3_vfs* self, const char* name, int flags, int* out) {
            sqlite3_vfs* b = static_cast<sqlite3_vfs*>(self->pAppData);
            return b->xAccess(b, name, flags, out);
        };
        v.xFullPathname = [](sqlite3_vfs* self, const char* name, int size, char* out) {
            sqlite3_vfs* b = static_cast<sqlite3_vfs*>(self->pAppData);
            return b->xFullPathname(b, name, size, out);
        };
        v.xRandomness = [](sqlite3_vfs* self, int size, char* out) {
            sqlite3_vfs* b = static_cast<sqlite3_vfs*>(self->pAppData);
            return b->xRandomness(b, size, out);
        };
        v.xSleep = [](sqlite3_vfs* self, int us) {
            sqlite3_vfs* b = static_cast<sqlite3_vfs*>(self->pAppData);
            return b->xSleep(b, us);
        };
        v.xCurrentTime = [](sqlite3_vfs* self, double* out) {
            sqlite3_vfs* b = static_cast<sqlite3_vfs*>(self->pAppData);
            return b->xCurrentTime(b, out);
        };
        v.xGetLastError = [](sqlite3_vfs* self, int size, char* out) {
            sqlite3_vfs* b = static_cast<sqlite3_vfs*>(self->pAppData);
            return b->xGetLastError(b, size, out);
        };
        v.xCurrentTimeInt64 = [](sqlite3_vfs* self, sqlite3_int64* out) {
            sqlite3_vfs* b = static_cast<sqlite3_vfs*>(self->pAppData);
            return b->xCurrentTimeInt64(b, out);
        };
        v.xSetSystemCall = [](sqlite3_vfs* self, const char* name, sqlite3_syscall_ptr call) {
            sqlite3_vfs* b = static_cast<sqlite3_vfs*>(self->pAppData);
            return b->xSetSystemCall(b, name, call);
        };
        v.xGetSystemCall = [](sqlite3_vfs* self, const char* name) {
            sqlite3_vfs* b = static_cast<sqlite3_vfs*>(self->pAppData);
            return b->xGetSystemCall(b, name);
        };
        v.xNextSystemCall = [](sqlite3_vfs* self, const char* name) {
            sqlite3_vfs* b = static_cast<sqlite3_vfs*>(self->pAppData);
            return b->xNextSystemCall(b, name);
        };
        v.xDlOpen = [](sqlite3_vfs* self, const char* name) {
            sqlite3_vfs* b = static_cast<sqlite3_vfs*>(self->pAppData);
            return b->xDlOpen(b, name);
        };
        v.xDlError = [](sqlite3_vfs* self, int size, char* out) {
            sqlite3_vfs* b = static_cast<sqlite3_vfs*>(self->pAppData);
            b->xDlError(b, size, out);
        };
        v.xDlSym = [](sqlite3_vfs* self, void* handle, const char* symbol) {
            sqlite3_vfs* b = static_cast<sqlite3_vfs*>(self->pAppData);
            return b->xDlSym(b, handle, symbol);
        };
        v.xDlClose = [](sqlite3_vfs* self, void* handle) {
            sqlite3_vfs* b = static_cast<sqlite3_vfs*>(self->pAppData);
            b->xDlClose(b, handle);
        };
        return v;
    }();
    static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    return registered ? &vfs : nullptr;
}

}  // namespace

void SetCruiseFileCallCheck(FileCallCheck check) {
    Check() = std::move(check);
    if (Check()) Registered();
}

const char* CruiseDatabaseVfs() {
    return Check() && Registered() ? kName : nullptr;
}

}  // namespace tavo
