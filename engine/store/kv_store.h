#pragma once
// A key-value store in one SQLite database file: typed values under string keys.
//
// Every write is its own transaction, committed (into the write-ahead log) before it returns, so it survives
// the process being killed. The automatic checkpoint is off because it stalls the writer for milliseconds:
// call checkpoint() at safe points (map changes, pauses); the log grows until then. Closing checkpoints too.
//
// A file that is not a store (not a database, another program's tables or columns) or is damaged (fails
// its integrity check) is renamed to "<name>.corrupt-YYYYMMDD-HHMMSS" (with "-N" added when that name is
// taken), a warning names both files and an empty store starts in its place; kept_aside() tells where the
// old file went. The old file is never overwritten. Every other failure at open (the file or its log may not
// be written, cannot be opened or read, another program holds it, a newer game wrote it) leaves the file
// where it is and throws store_error, so the player can mend the cause and lose nothing.
//
// Reading a key stored with another type than asked returns the default and logs a warning naming the key.
// A write that fails (disk full, file gone read-only) logs an error and throws store_write_error; the store
// keeps its last committed state. Inside a transaction (below) it dooms the transaction instead of throwing.
//
// Several writes that must land together (a price paid and the item granted) go into one transaction: while
// a kv_store::transaction lives, the store's writes join it instead of committing one by one, and commit()
// lands all of them or none. A write that fails inside it dooms it: commit() then rolls everything back and
// returns false, and so does a transaction that goes without commit(). Reads inside it see its writes.
//
// The open store holds the file's lock until it closes: another process (a second copy of the game) cannot
// open it meanwhile and gets a store_error. One thread at a time; a moved-from store must not be used.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The type a key was last written with. The numbers are stored in the file: never renumber them.
enum class value_type { whole = 1, real = 2, boolean = 3, text = 4, text_list = 5, record = 6 };

// One property of a record: a whole number, a float, a bool or a string.
using record_value = std::variant<std::int64_t, double, bool, std::string>;
// A record of selected properties, by property name.
using record = std::map<std::string, record_value, std::less<>>;

class kv_store {
public:
    // Version of the file layout, kept in the file's user_version.
    static constexpr int schema_version = 1;

    // Opens the store at path, creating the file when missing (the folder must exist). A bad file is kept
    // aside and a fresh store started (see above). Throws store_error when no store can be opened at path.
    // vfs names a registered SQLite file layer (tests use store_faults); empty for the system's.
    static kv_store open(const std::filesystem::path& path, std::string_view vfs = {});

    kv_store(kv_store&&) noexcept;
    kv_store& operator=(kv_store&&) noexcept;
    kv_store(const kv_store&) = delete;
    kv_store& operator=(const kv_store&) = delete;
    // Checkpoints and closes.
    ~kv_store();

    const std::filesystem::path& path() const;
    // Where the unusable file found at open was moved, if one was.
    const std::optional<std::filesystem::path>& kept_aside() const;

    // Writes replace whatever the key held, of any type. Each throws store_write_error (and logs) when the
    // write failed, leaving the key as it was.
    void set_int(std::string_view key, std::int64_t value);
    void set_float(std::string_view key, double value);
    void set_bool(std::string_view key, bool value);
    void set_string(std::string_view key, std::string_view value);
    void set_string_list(std::string_view key, const std::vector<std::string>& value);
    void set_record(std::string_view key, const record& value);

    // Reads return fallback when the key is missing or holds another type (the latter logs a warning).
    std::int64_t get_int(std::string_view key, std::int64_t fallback = 0) const;
    double get_float(std::string_view key, double fallback = 0.0) const;
    bool get_bool(std::string_view key, bool fallback = false) const;
    std::string get_string(std::string_view key, std::string_view fallback = {}) const;
    std::vector<std::string> get_string_list(std::string_view key,
                                             const std::vector<std::string>& fallback = {}) const;
    record get_record(std::string_view key, const record& fallback = {}) const;

    bool has_key(std::string_view key) const;
    // The type the key holds, or none when it is missing.
    std::optional<value_type> type_of(std::string_view key) const;
    // Every key, in byte order.
    std::vector<std::string> keys() const;
    // Removing a missing key is not an error. Both throw store_write_error (and log) when the write failed.
    void delete_key(std::string_view key);
    void delete_all();

    // Copies the write-ahead log into the database file and empties the log. Returns false (and logs) on failure.
    bool checkpoint();

    // The log line of the first write that failed since the store opened (inside a transaction or not), empty
    // while none has; and whether the disk was full then. A run stops on it.
    const std::string& first_write_failure() const;
    bool first_write_failure_was_disk_full() const;

    // With false, every later write fails (and logs) and leaves the file untouched, until set back to true:
    // for looking at a save without changing it.
    bool set_writable(bool writable);

    // One all-or-nothing group of writes on a store (see above). Transactions do not nest: a second one on the
    // same store while one lives joins the first (its commit() answers whether the first can still land).
    class transaction {
    public:
        explicit transaction(kv_store& store);
        ~transaction(); // rolls back unless committed
        transaction(const transaction&) = delete;
        transaction& operator=(const transaction&) = delete;

        // Lands every write made since it began; false (everything rolled back, logged) when one of them
        // failed, when it could not begin, or when the commit itself failed. A second call answers the same.
        bool commit();
        // True once a write inside it has failed: commit() will roll back.
        bool failed() const;

    private:
        kv_store* store_;
        bool outer_;        // it began the database transaction (not joined to another)
        bool done_ = false; // committed or rolled back
        bool result_ = false;
    };

private:
    struct impl;
    explicit kv_store(std::unique_ptr<impl> state);
    std::unique_ptr<impl> impl_;
};

} // namespace engine
