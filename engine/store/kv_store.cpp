#include "engine/store/kv_store.h"

#include "engine/core/log.h"
#include "engine/store/store_error.h"

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <initializer_list>
#include <limits>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

// The layout of the file. A value of a scalar type sits in entries.value; the elements of a string list and
// the properties of a record sit in items, in order of position, with entries.value null.
constexpr const char* create_schema = R"sql(
BEGIN IMMEDIATE;
CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;
CREATE TABLE items(key TEXT NOT NULL, position INTEGER NOT NULL, name TEXT, type INTEGER NOT NULL, value,
                   PRIMARY KEY(key, position)) WITHOUT ROWID;
PRAGMA user_version = 1;
COMMIT;
)sql";

struct table_layout {
    const char* table;
    const char* columns; // column names joined by commas, in order
};
constexpr std::array<table_layout, 2> expected_layout = {{
    {"entries", "key,type,value"},
    {"items", "key,position,name,type,value"},
}};

enum statement_id : std::size_t {
    select_entry,
    select_items,
    select_type,
    select_keys,
    upsert_entry,
    insert_item,
    delete_items,
    delete_entry,
    delete_all_items,
    delete_all_entries,
    begin_write,
    commit_write,
    rollback_write,
    statement_count
};

constexpr std::array<const char*, statement_count> statement_sql = {
    "SELECT type, value FROM entries WHERE key = ?1",
    "SELECT name, type, value FROM items WHERE key = ?1 ORDER BY position",
    "SELECT type FROM entries WHERE key = ?1",
    "SELECT key FROM entries ORDER BY key",
    "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
    "INSERT INTO items(key, position, name, type, value) VALUES(?1, ?2, ?3, ?4, ?5)",
    "DELETE FROM items WHERE key = ?1",
    "DELETE FROM entries WHERE key = ?1",
    "DELETE FROM items",
    "DELETE FROM entries",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

// Every value a key can hold; the alternative's index is its value_type less one.
using stored_value = std::variant<std::int64_t, double, bool, std::string, std::vector<std::string>, record>;

const char* type_name(value_type type) {
    switch (type) {
    case value_type::whole:
        return "a whole number";
    case value_type::real:
        return "a float";
    case value_type::boolean:
        return "a bool";
    case value_type::text:
        return "a string";
    case value_type::text_list:
        return "a string list";
    case value_type::record:
        return "a record";
    }
    return "an unknown type";
}

bool is_value_type(std::int64_t number) { return number >= 1 && number <= 6; }

// Opening found the file unusable as a store: it is kept aside and a fresh store started.
struct bad_file {
    std::string reason;
};

// Only a file that is not a database, or one that is damaged, is kept aside: everything else that can go
// wrong at open (another process holds the file, it may not be written, the disk fails or is full, memory
// ran out) says nothing against the file, and keeping it aside would throw a good save away.
bool is_bad_file(int code) {
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return true;
    default:
        return false;
    }
}

// Joins the parts of a log line or a reason.
std::string join(std::initializer_list<std::string_view> parts) {
    std::string result;
    for (std::string_view part : parts) result.append(part);
    return result;
}

// Log lines and reasons are one line each.
std::string one_line(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

std::string quoted(std::string_view text) {
    std::string result(1, '"');
    result.append(text);
    result.push_back('"');
    return one_line(std::move(result));
}
std::string quoted(const std::filesystem::path& path) { return quoted(std::string_view(path.native())); }

// One use of a prepared statement: binds, steps, and on leaving resets it and drops its bindings, so the
// cached statement is ready for the next caller and holds no pointer into the caller's strings.
class statement_use {
public:
    explicit statement_use(sqlite3_stmt* statement) : statement_(statement) {}
    ~statement_use() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    statement_use(const statement_use&) = delete;
    statement_use& operator=(const statement_use&) = delete;

    statement_use& text(int index, std::string_view value) {
        // A null pointer would bind SQL NULL; an empty string must stay a string.
        return check(sqlite3_bind_text64(statement_, index, value.data() ? value.data() : "", value.size(),
                                         SQLITE_STATIC, SQLITE_UTF8));
    }
    statement_use& whole(int index, std::int64_t value) {
        return check(sqlite3_bind_int64(statement_, index, value));
    }
    // SQLite keeps NaN as NULL; reading a float that is NULL gives NaN back.
    statement_use& real(int index, double value) { return check(sqlite3_bind_double(statement_, index, value)); }
    statement_use& scalar(int index, const record_value& value) {
        return std::visit(
            [&](const auto& v) -> statement_use& {
                using type = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<type, std::int64_t>)
                    return whole(index, v);
                else if constexpr (std::is_same_v<type, double>)
                    return real(index, v);
                else if constexpr (std::is_same_v<type, bool>)
                    return whole(index, v ? 1 : 0);
                else
                    return text(index, v);
            },
            value);
    }

    int step() { return bind_failure_ != SQLITE_OK ? bind_failure_ : sqlite3_step(statement_); }

    int column_type(int column) const { return sqlite3_column_type(statement_, column); }
    std::int64_t column_whole(int column) const { return sqlite3_column_int64(statement_, column); }
    double column_real(int column) const { return sqlite3_column_double(statement_, column); }
    std::string column_text(int column) const {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                     : std::string();
    }

private:
    statement_use& check(int code) {
        if (bind_failure_ == SQLITE_OK && code != SQLITE_OK) bind_failure_ = code;
        return *this;
    }
    sqlite3_stmt* statement_;
    int bind_failure_ = SQLITE_OK;
};

// Runs a statement that returns no rows, or only a first row that does not matter.
int run(sqlite3_stmt* statement) {
    statement_use use(statement);
    const int code = use.step();
    return code == SQLITE_ROW ? SQLITE_DONE : code;
}
int run_with_key(sqlite3_stmt* statement, std::string_view key) {
    statement_use use(statement);
    return use.text(1, key).step();
}

// Reads a scalar of the given type from a column; none when the column's storage does not fit the type.
std::optional<record_value> read_scalar(const statement_use& use, int column, std::int64_t type) {
    const int storage = use.column_type(column);
    switch (static_cast<value_type>(type)) {
    case value_type::whole:
        if (storage == SQLITE_INTEGER) return use.column_whole(column);
        break;
    case value_type::real:
        if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) return use.column_real(column);
        if (storage == SQLITE_NULL) return std::numeric_limits<double>::quiet_NaN();
        break;
    case value_type::boolean:
        if (storage == SQLITE_INTEGER) return use.column_whole(column) != 0;
        break;
    case value_type::text:
        if (storage == SQLITE_TEXT) return use.column_text(column);
        break;
    default:
        break;
    }
    return std::nullopt;
}

value_type type_of_scalar(const record_value& value) { return static_cast<value_type>(value.index() + 1); }

bool file_exists(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// Moves from to to unless to exists. Returns false when to is taken.
bool rename_no_replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    if (errno == EINVAL || errno == ENOSYS) { // a file system without the no-replace rename
        if (file_exists(to)) return false;
        if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    }
    throw store_error(join(
        {"cannot keep the unusable store ", quoted(from), " aside as ", quoted(to), ": ", std::strerror(errno)}));
}

std::filesystem::path with_suffix(const std::filesystem::path& path, std::string_view suffix) {
    return std::filesystem::path(path.string() + std::string(suffix));
}

// Renames the store file (and its write-ahead log, which belongs to it) to an unused
// "<name>.corrupt-YYYYMMDD-HHMMSS[-N]" and returns the new name of the file. The log's index and an empty log
// hold nothing and are removed, so the fresh store does not pick them up.
std::filesystem::path keep_aside(const std::filesystem::path& path) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path.string() + ".corrupt-" + stamp;
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const std::filesystem::path aside(attempt == 1 ? base : base + "-" + std::to_string(attempt));
        if (file_exists(with_suffix(aside, "-wal")) || file_exists(with_suffix(aside, "-shm"))) continue;
        if (!rename_no_replace(path, aside)) continue;
        const std::filesystem::path log = with_suffix(path, "-wal");
        std::error_code error;
        if (std::filesystem::file_size(log, error) > 0 && !error)
            rename_no_replace(log, with_suffix(aside, "-wal"));
        std::filesystem::remove(log, error);
        std::filesystem::remove(with_suffix(path, "-shm"), error);
        return aside;
    }
    throw store_error(join({"cannot keep the unusable store ", quoted(path), " aside: every name is taken"}));
}

} // namespace

struct kv_store::impl {
    std::filesystem::path path;
    std::string vfs;   // the SQLite file layer, empty for the system's
    std::string label; // "store "<file name>": ", the start of its log lines
    std::optional<std::filesystem::path> kept_aside;
    sqlite3* db = nullptr;
    int lock_fd = -1; // holds our lock on the file (see take_file)
    std::array<sqlite3_stmt*, statement_count> statements{};
    int open_transactions = 0;       // kv_store::transaction objects alive on this store
    std::string first_write_failure; // the log line of the first write that failed, empty while none has
    bool first_write_failure_full = false;
    bool transaction_failed = false; // a write inside the open transaction failed
    // What reads of scalars and of missing keys found, good until the next write or rollback: the screens ask
    // for the same few keys (coins, gems, the ladder step) every frame, and SQLite answering each costs more
    // than the rest of the label. Failed reads are not kept.
    mutable std::map<std::string, std::optional<stored_value>, std::less<>> read_cache;

    impl() = default;
    impl(const impl&) = delete;
    impl& operator=(const impl&) = delete;
    ~impl() {
        for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
        sqlite3_close_v2(db);
        // Only after SQLite has let go: closing any descriptor of the file drops the process's POSIX locks.
        if (lock_fd >= 0) ::close(lock_fd);
    }

    // Two copies started together would otherwise both take SQLite's shared lock, and then neither its
    // exclusive one: both would fail. A lock of our own on the file, taken before SQLite reads it, lets
    // exactly one win; the other is told another program has the file. A file that cannot be opened here is
    // left for SQLite to report.
    void take_file() {
        lock_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lock_fd < 0) lock_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (lock_fd < 0) return;
        if (::flock(lock_fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            throw store_error(join({"cannot open the store ", quoted(path), ": another program is using it"}));
    }

    sqlite3_stmt* statement(statement_id id) const { return statements[id]; }
    std::string failure(int code) const {
        const std::string kind = sqlite3_errstr(code);
        const std::string detail = db ? sqlite3_errmsg(db) : "";
        return one_line(detail.empty() || detail == kind ? kind : join({kind, " (", detail, ")"}));
    }

    [[noreturn]] void fail(int code, std::string_view doing) const {
        std::string reason = join({doing, ": ", failure(code)});
        if (is_bad_file(code)) throw bad_file{std::move(reason)};
        throw store_error(join({"cannot open the store ", quoted(path), ": ", why_not(code, reason)}));
    }
    // What the player can do about a failure at open, in a few words.
    std::string why_not(int code, const std::string& reason) const {
        switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program is using it";
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return join({"it cannot be written (", reason, "); check that this user owns it and its \"",
                         path.filename().string(), "-wal\" and may write them"});
        case SQLITE_FULL:
            return "the disk is full";
        default:
            return reason;
        }
    }
    void exec(const char* sql, std::string_view doing) const {
        const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) fail(code, doing);
    }
    // The rows of a query as text, one per row (the first column).
    std::vector<std::string> rows(const char* sql, std::string_view doing, std::string_view parameter = {}) const {
        sqlite3_stmt* raw = nullptr;
        int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        if (code != SQLITE_OK) fail(code, doing);
        std::vector<std::string> result;
        {
            statement_use use(raw);
            if (!parameter.empty()) use.text(1, parameter);
            while ((code = use.step()) == SQLITE_ROW) result.push_back(use.column_text(0));
        }
        sqlite3_finalize(raw);
        if (code != SQLITE_DONE) fail(code, doing);
        return result;
    }
    std::int64_t number(const char* sql, std::string_view doing) const {
        const std::vector<std::string> result = rows(sql, doing);
        return result.empty() ? 0 : std::stoll(result.front());
    }

    // Opens and checks the file, creating the layout in a new or empty one. Throws bad_file when the file is
    // not a usable store, store_error when the failure is not the file's.
    void connect() {
        take_file();
        const int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                         vfs.empty() ? nullptr : vfs.c_str());
        if (code != SQLITE_OK) fail(code, "opening");
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 1000);
        // Until the file has passed the checks, closing must not fold a log into it or delete the log: both
        // belong to a file that may yet be kept aside.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // The game owns its store while it runs: holding the file's lock saves the lock calls every read and
        // write would make (a read costs a quarter as much), keeps the log's index in memory, and makes a
        // second copy of the game fail at open instead of mixing its progress into this one's.
        exec("PRAGMA locking_mode = EXCLUSIVE", "taking the file for this process");
        if (sqlite3_db_readonly(db, "main") == 1) fail(SQLITE_READONLY, "opening for writing");

        // Everything up to the layout check only reads, so a file that turns out not to be ours is kept
        // aside exactly as it was found.
        const std::int64_t version = number("PRAGMA user_version", "reading the layout version");
        const bool fresh = version == 0;
        if (fresh) {
            if (number("SELECT count(*) FROM sqlite_schema", "reading the tables") != 0)
                throw bad_file{"it holds tables of another kind"};
        } else if (version > schema_version) {
            // A save of a newer game is a good save: left as it is for that game.
            throw store_error(
                join({"cannot open the store ", quoted(path),
                      ": it was written by a newer version "
                      "of the game (layout ",
                      std::to_string(version), ", this game reads up to ", std::to_string(schema_version), ")"}));
        } else {
            // Older layouts would be brought up to date here, one version at a time.
            for (const table_layout& table : expected_layout) {
                std::string columns;
                for (const std::string& column : rows("SELECT name FROM pragma_table_info(?1) ORDER BY cid",
                                                      "reading the layout", table.table))
                    columns += (columns.empty() ? "" : ",") + column;
                if (columns != table.columns)
                    throw bad_file{join({"its table \"", table.table, "\" has columns (", columns, "), not (",
                                         table.columns, ")"})};
            }
            const std::vector<std::string> problems = rows("PRAGMA quick_check", "checking the file");
            if (problems.size() != 1 || problems.front() != "ok")
                throw bad_file{
                    join({"it is damaged: ", one_line(problems.empty() ? "no check result" : problems.front())})};
        }

        // A file that reads but cannot take a write (its log belongs to another user) would lose every write
        // of the run: refuse it now, before anything is written.
        exec("BEGIN IMMEDIATE", "taking the file for writing");
        exec("ROLLBACK", "taking the file for writing");

        const std::vector<std::string> mode = rows("PRAGMA journal_mode = WAL", "turning on the write-ahead log");
        if (mode.empty() || mode.front() != "wal")
            log_warning(join({label, "no write-ahead log on this file system (journal mode ",
                              mode.empty() ? "unknown" : mode.front(), "); writes are slower"}));
        exec("PRAGMA synchronous = NORMAL", "setting the sync mode");
        sqlite3_wal_autocheckpoint(db, 0);
        if (fresh) exec(create_schema, "creating the tables");

        for (std::size_t id = 0; id < statement_count; ++id) {
            const int prepared =
                sqlite3_prepare_v3(db, statement_sql[id], -1, SQLITE_PREPARE_PERSISTENT, &statements[id], nullptr);
            if (prepared != SQLITE_OK) fail(prepared, "preparing the queries");
        }
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }

    // Runs body (which returns the step code of its last statement) inside one write transaction; when any
    // part fails, rolls back, logs and throws store_write_error.
    // Inside an open kv_store::transaction the body joins it: nothing is committed here, and a failure dooms
    // the whole transaction (rolled back at once, so later writes in it fail too and change nothing) without
    // a throw: its commit() answers false, and the caller undoes what it changed.
    template <class Body> void write(std::string_view what, std::string_view key, Body body) {
        read_cache.clear();
        const bool joined = open_transactions > 0;
        int code = SQLITE_DONE;
        if (joined && transaction_failed)
            code = SQLITE_ABORT;
        else if (!joined)
            code = run(statement(begin_write));
        if (code == SQLITE_DONE) code = body();
        if (code == SQLITE_DONE && !joined) code = run(statement(commit_write));
        if (code == SQLITE_DONE) return;
        const bool earlier = joined && transaction_failed && code == SQLITE_ABORT;
        const std::string reason =
            earlier ? std::string("an earlier write of its transaction failed") : failure(code);
        if (!sqlite3_get_autocommit(db)) run(statement(rollback_write));
        const std::string line =
            join({label, "could not ", what, key.data() ? " " : "", key.data() ? quoted(key) : "", ": ", reason});
        log_error(line);
        if (!earlier) note_write_failure(line, (code & 0xff) == SQLITE_FULL);
        if (joined) {
            transaction_failed = true;
            return;
        }
        throw store_write_error(line, (code & 0xff) == SQLITE_FULL);
    }
    // The first write that failed since the store opened, for a run to stop on.
    void note_write_failure(const std::string& line, bool full) {
        if (!first_write_failure.empty()) return;
        first_write_failure = line;
        first_write_failure_full = full;
    }

    // Replaces whatever key held: drops its items, then writes the entry with bind_value for its value.
    template <class BindValue, class WriteItems>
    void put(std::string_view key, value_type type, BindValue bind_value, WriteItems write_items) {
        write("write", key, [&] {
            int code = run_with_key(statement(delete_items), key);
            if (code != SQLITE_DONE) return code;
            {
                statement_use use(statement(upsert_entry));
                use.text(1, key).whole(2, static_cast<int>(type));
                bind_value(use);
                code = use.step();
            }
            return code == SQLITE_DONE ? write_items() : code;
        });
    }
    void put_scalar(std::string_view key, const record_value& value) {
        put(
            key, type_of_scalar(value), [&](statement_use& use) { use.scalar(3, value); },
            [] { return SQLITE_DONE; });
    }
    int put_item(std::string_view key, std::int64_t position, const std::string* item_name,
                 const record_value& value) {
        statement_use use(statement(insert_item));
        use.text(1, key).whole(2, position);
        if (item_name) use.text(3, *item_name);
        return use.whole(4, static_cast<int>(type_of_scalar(value))).scalar(5, value).step();
    }

    void log_read_failure(std::string_view key, int code) const {
        log_error(join({label, "could not read ", quoted(key), ": ", failure(code)}));
    }
    void log_damaged(std::string_view key) const {
        log_warning(join({label, "key ", quoted(key), " holds a damaged value; using the default"}));
    }

    // The value under key; none when it is missing or cannot be read (which is logged).
    std::optional<stored_value> read(std::string_view key) const {
        if (const auto kept = read_cache.find(key); kept != read_cache.end()) return kept->second;
        std::int64_t type = 0;
        {
            statement_use use(statement(select_entry));
            const int code = use.text(1, key).step();
            if (code == SQLITE_DONE) {
                read_cache.emplace(key, std::nullopt);
                return std::nullopt;
            }
            if (code != SQLITE_ROW) {
                log_read_failure(key, code);
                return std::nullopt;
            }
            type = use.column_whole(0);
            if (!is_value_type(type)) {
                log_warning(join({label, "key ", quoted(key), " holds a value of unknown type ",
                                  std::to_string(type), "; using the default"}));
                return std::nullopt;
            }
            if (type != static_cast<int>(value_type::text_list) && type != static_cast<int>(value_type::record)) {
                std::optional<record_value> scalar = read_scalar(use, 1, type);
                if (!scalar) {
                    log_damaged(key);
                    return std::nullopt;
                }
                std::optional<stored_value> value =
                    std::visit([](auto&& v) { return stored_value(std::move(v)); }, std::move(*scalar));
                read_cache.emplace(key, value);
                return value;
            }
        }

        const bool is_list = type == static_cast<int>(value_type::text_list);
        std::vector<std::string> list;
        record properties;
        statement_use use(statement(select_items));
        int code = use.text(1, key).step();
        for (; code == SQLITE_ROW; code = use.step()) {
            std::optional<record_value> item = read_scalar(use, 2, use.column_whole(1));
            if (is_list && item && std::holds_alternative<std::string>(*item)) {
                list.push_back(std::get<std::string>(std::move(*item)));
            } else if (!is_list && item && use.column_type(0) == SQLITE_TEXT) {
                properties.insert_or_assign(use.column_text(0), std::move(*item));
            } else {
                log_damaged(key);
                return std::nullopt;
            }
        }
        if (code != SQLITE_DONE) {
            log_read_failure(key, code);
            return std::nullopt;
        }
        if (is_list) return std::optional<stored_value>(std::in_place, std::move(list));
        return std::optional<stored_value>(std::in_place, std::move(properties));
    }

    template <class T> T get(std::string_view key, value_type wanted, T fallback) const {
        std::optional<stored_value> value = read(key);
        if (!value) return fallback;
        if (T* found = std::get_if<T>(&*value)) return std::move(*found);
        log_warning(
            join({label, "key ", quoted(key), " holds ", type_name(static_cast<value_type>(value->index() + 1)),
                  ", not ", type_name(wanted), "; using the default"}));
        return fallback;
    }
};

kv_store kv_store::open(const std::filesystem::path& path, std::string_view vfs) {
    const bool existed = file_exists(path);
    auto attempt = [&] {
        auto state = std::make_unique<impl>();
        state->path = path;
        state->vfs = std::string(vfs);
        state->label = join({"store ", quoted(path.filename()), ": "});
        state->connect();
        return state;
    };
    try {
        return kv_store(attempt());
    } catch (const bad_file& first) {
        if (!existed || !file_exists(path))
            throw store_error(join({"cannot create the store ", quoted(path), ": ", first.reason}));
        std::filesystem::path aside = keep_aside(path);
        log_warning(join({"store ", quoted(path), " is unusable (", first.reason, "); kept it aside as ",
                          quoted(aside), " and started a fresh store"}));
        try {
            std::unique_ptr<impl> state = attempt();
            state->kept_aside = std::move(aside);
            return kv_store(std::move(state));
        } catch (const bad_file& second) {
            throw store_error(join({"cannot create a fresh store ", quoted(path), ": ", second.reason}));
        }
    }
}

kv_store::kv_store(std::unique_ptr<impl> state) : impl_(std::move(state)) {}
kv_store::kv_store(kv_store&&) noexcept = default;
kv_store& kv_store::operator=(kv_store&& other) noexcept {
    if (this != &other) {
        if (impl_) checkpoint();
        impl_ = std::move(other.impl_);
    }
    return *this;
}
kv_store::~kv_store() {
    if (impl_) checkpoint();
}

const std::filesystem::path& kv_store::path() const { return impl_->path; }
const std::optional<std::filesystem::path>& kv_store::kept_aside() const { return impl_->kept_aside; }

void kv_store::set_int(std::string_view key, std::int64_t value) { impl_->put_scalar(key, value); }
void kv_store::set_float(std::string_view key, double value) { impl_->put_scalar(key, value); }
void kv_store::set_bool(std::string_view key, bool value) { impl_->put_scalar(key, value); }
void kv_store::set_string(std::string_view key, std::string_view value) {
    impl_->put(
        key, value_type::text, [&](statement_use& use) { use.text(3, value); }, [] { return SQLITE_DONE; });
}
void kv_store::set_string_list(std::string_view key, const std::vector<std::string>& value) {
    impl_->put(
        key, value_type::text_list, [](statement_use&) {},
        [&] {
            for (std::size_t i = 0; i < value.size(); ++i) {
                const int code = impl_->put_item(key, static_cast<std::int64_t>(i), nullptr, value[i]);
                if (code != SQLITE_DONE) return code;
            }
            return SQLITE_DONE;
        });
}
void kv_store::set_record(std::string_view key, const record& value) {
    impl_->put(
        key, value_type::record, [](statement_use&) {},
        [&] {
            std::int64_t position = 0;
            for (const auto& [property, scalar] : value) {
                const int code = impl_->put_item(key, position++, &property, scalar);
                if (code != SQLITE_DONE) return code;
            }
            return SQLITE_DONE;
        });
}

std::int64_t kv_store::get_int(std::string_view key, std::int64_t fallback) const {
    return impl_->get(key, value_type::whole, fallback);
}
double kv_store::get_float(std::string_view key, double fallback) const {
    return impl_->get(key, value_type::real, fallback);
}
bool kv_store::get_bool(std::string_view key, bool fallback) const {
    return impl_->get(key, value_type::boolean, fallback);
}
std::string kv_store::get_string(std::string_view key, std::string_view fallback) const {
    return impl_->get(key, value_type::text, std::string(fallback));
}
std::vector<std::string> kv_store::get_string_list(std::string_view key,
                                                   const std::vector<std::string>& fallback) const {
    return impl_->get(key, value_type::text_list, fallback);
}
record kv_store::get_record(std::string_view key, const record& fallback) const {
    return impl_->get(key, value_type::record, fallback);
}

bool kv_store::has_key(std::string_view key) const {
    statement_use use(impl_->statement(select_type));
    const int code = use.text(1, key).step();
    if (code != SQLITE_ROW && code != SQLITE_DONE) impl_->log_read_failure(key, code);
    return code == SQLITE_ROW;
}

std::optional<value_type> kv_store::type_of(std::string_view key) const {
    statement_use use(impl_->statement(select_type));
    const int code = use.text(1, key).step();
    if (code != SQLITE_ROW) {
        if (code != SQLITE_DONE) impl_->log_read_failure(key, code);
        return std::nullopt;
    }
    const std::int64_t type = use.column_whole(0);
    return is_value_type(type) ? std::optional(static_cast<value_type>(type)) : std::nullopt;
}

std::vector<std::string> kv_store::keys() const {
    std::vector<std::string> result;
    statement_use use(impl_->statement(select_keys));
    int code = use.step();
    for (; code == SQLITE_ROW; code = use.step()) result.push_back(use.column_text(0));
    if (code != SQLITE_DONE) impl_->log_read_failure("(every key)", code);
    return result;
}

void kv_store::delete_key(std::string_view key) {
    impl_->write("delete", key, [&] {
        const int code = run_with_key(impl_->statement(delete_items), key);
        return code == SQLITE_DONE ? run_with_key(impl_->statement(delete_entry), key) : code;
    });
}

void kv_store::delete_all() {
    impl_->write("delete every key", {}, [&] {
        const int code = run(impl_->statement(delete_all_items));
        return code == SQLITE_DONE ? run(impl_->statement(delete_all_entries)) : code;
    });
}

bool kv_store::checkpoint() {
    const int code = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (code == SQLITE_OK) return true;
    log_warning(join({impl_->label, "checkpoint failed: ", impl_->failure(code)}));
    return false;
}

const std::string& kv_store::first_write_failure() const { return impl_->first_write_failure; }
bool kv_store::first_write_failure_was_disk_full() const { return impl_->first_write_failure_full; }

bool kv_store::set_writable(bool writable) {
    const int code = sqlite3_exec(impl_->db, writable ? "PRAGMA query_only = 0" : "PRAGMA query_only = 1", nullptr,
                                  nullptr, nullptr);
    if (code == SQLITE_OK) return true;
    log_error(join({impl_->label, "could not change whether it takes writes: ", impl_->failure(code)}));
    return false;
}

kv_store::transaction::transaction(kv_store& store) : store_(&store), outer_(store.impl_->open_transactions == 0) {
    impl& state = *store_->impl_;
    ++state.open_transactions;
    if (!outer_) return;
    state.transaction_failed = false;
    const int code = run(state.statement(begin_write));
    if (code != SQLITE_DONE) {
        state.transaction_failed = true;
        log_error(join({state.label, "could not begin a transaction: ", state.failure(code)}));
    }
}

kv_store::transaction::~transaction() {
    if (!done_ && outer_) {
        impl& state = *store_->impl_;
        if (!sqlite3_get_autocommit(state.db)) run(state.statement(rollback_write));
        state.read_cache.clear(); // reads inside it saw its writes
    }
    --store_->impl_->open_transactions;
}

bool kv_store::transaction::failed() const { return store_->impl_->transaction_failed; }

bool kv_store::transaction::commit() {
    if (done_) return result_;
    done_ = true;
    impl& state = *store_->impl_;
    if (!outer_) return result_ = !state.transaction_failed;
    if (state.transaction_failed) {
        if (!sqlite3_get_autocommit(state.db)) run(state.statement(rollback_write));
        state.read_cache.clear();
        log_warning(join({state.label, "a transaction was rolled back: one of its writes failed"}));
        return result_ = false;
    }
    const int code = run(state.statement(commit_write));
    if (code == SQLITE_DONE) return result_ = true;
    if (!sqlite3_get_autocommit(state.db)) run(state.statement(rollback_write));
    state.read_cache.clear();
    state.transaction_failed = true;
    log_error(join({state.label, "could not commit a transaction: ", state.failure(code)}));
    return result_ = false;
}

} // namespace engine
