#pragma once
// Faults injected beneath the store, for tests and fuzzing: a SQLite file layer over the system's that makes
// the store file or its write-ahead log open read-only (as a file of another user does), fails opening the
// store file, or fails every write as a full disk does. Stores opened with vfs_name use it; the system's
// layer stays the default. One thread at a time.
namespace engine {

class store_faults {
public:
    static constexpr const char* vfs_name = "kolva-faults";

    // Registers the layer (once; later calls do nothing) and returns its settings, all off at first.
    static store_faults& install();

    bool read_only_file = false; // the store file opens read-only when asked for writing
    bool read_only_log = false;  // so does its "-wal" log
    int open_failure = 0;        // a SQLite result code opening the store file fails with (0: none)
    int write_failure = 0;       // a SQLite result code every write fails with (SQLITE_FULL: a full disk)
    long writes = 0;             // writes that reached the system's layer

    // Every fault off and the count at 0.
    void clear() { *this = store_faults{}; }
};

} // namespace engine
