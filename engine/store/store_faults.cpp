/*
 * Forwards SQLite's file calls to the system's layer, with a chance to make them fail. SQLite
 * allocates one block per file: the wrapper comes first and the system's own file object follows
 * it. install() copies the system's layer, swaps in its own open and a larger file size, and
 * registers the copy. open() settles whether a file fails, opens read-only or passes through,
 * while write and truncate look at the shared settings on each call, so a setting changed later
 * also affects files that are already open.
 */
#include "engine/store/store_faults.h"

#include <sqlite3.h>

#include <cstring>

namespace engine {
namespace {

store_faults faults;
sqlite3_vfs layer;          // the system's layer with our open
sqlite3_vfs* system_layer;  // what it wraps
sqlite3_io_methods methods; // forwards to the wrapped file, failing writes when asked

// The file as SQLite sees it, followed by the system's file it wraps.
struct fault_file {
    // Must stay the first member: SQLite holds a pointer to it, and as_fault casts that pointer
    // back to the whole wrapper.
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
fault_file* as_fault(sqlite3_file* f) { return reinterpret_cast<fault_file*>(f); }
sqlite3_file* real(sqlite3_file* f) { return as_fault(f)->real(); }

int close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    return real(f)->pMethods->xRead(real(f), out, n, at);
}
int write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
    // Returned before forwarding and counting, so the file stays as it was and the count holds
    // only calls passed down. It applies to the log as well as the store file.
    if (faults.write_failure) return faults.write_failure;
    ++faults.writes;
    return real(f)->pMethods->xWrite(real(f), in, n, at);
}
int truncate(sqlite3_file* f, sqlite3_int64 size) {
    // Shortening a file changes it too, so it fails along with the writes, but it is not counted.
    if (faults.write_failure) return faults.write_failure;
    return real(f)->pMethods->xTruncate(real(f), size);
}
int sync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int file_size(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int check_reserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int file_control(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int sector_size(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int device(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int shm_map(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int shm_lock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void shm_barrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int shm_unmap(sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); }
int fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
    return real(f)->pMethods->xFetch(real(f), at, n, out);
}
int unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); }

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
    const bool main_file = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    const bool log = (flags & SQLITE_OPEN_WAL) != 0;
    if (main_file && faults.open_failure) return faults.open_failure;
    // As the system's layer does for a file it may not write: open it for reading and say so.
    const bool read_only =
        (flags & SQLITE_OPEN_READWRITE) && ((main_file && faults.read_only_file) || (log && faults.read_only_log));
    // SQLITE_OPEN_CREATE goes as well, since SQLite allows it only together with read-write.
    if (read_only) flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    fault_file* f = as_fault(file);
    // SQLite calls xClose after a failed open when pMethods is set, so it stays null until the
    // inner file is open.
    f->base.pMethods = nullptr;
    const int code = system_layer->xOpen(system_layer, name, f->real(), flags, out_flags);
    if (code != SQLITE_OK) return code;
    if (read_only && out_flags) *out_flags = (*out_flags & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY;
    // SQLite calls the shared-memory and fetch methods only when the version admits them, so the
    // wrapper claims the same version as the file beneath.
    methods.iVersion = f->real()->pMethods->iVersion;
    f->base.pMethods = &methods;
    return SQLITE_OK;
}

} // namespace

store_faults& store_faults::install() {
    // A set system_layer doubles as the mark that the layer is already registered.
    if (system_layer) return faults;
    system_layer = sqlite3_vfs_find(nullptr);
    layer = *system_layer;
    layer.zName = vfs_name;
    layer.pNext = nullptr;
    // SQLite allocates this many bytes per file; real() relies on the second part for the system's
    // object.
    layer.szOsFile = static_cast<int>(sizeof(fault_file)) + system_layer->szOsFile;
    layer.xOpen = open;
    methods =
        sqlite3_io_methods{3,        close,       read,           write,        truncate,    sync,   file_size,
                           lock,     unlock,      check_reserved, file_control, sector_size, device, shm_map,
                           shm_lock, shm_barrier, shm_unmap,      fetch,        unfetch};
    sqlite3_vfs_register(&layer, 0);
    return faults;
}

} // namespace engine
