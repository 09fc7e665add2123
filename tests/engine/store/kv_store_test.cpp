/*
 * Exercises kv_store, which keeps typed values under string keys in an SQLite file, on real files
 * in temporary folders. Values go in through the setters and are often read back after closing and
 * reopening; plain SQLite connections build or damage files behind the store's back. Failures come
 * from set_writable, from faults injected through a named VFS, and from forked processes that are
 * killed or hold the file. A swapped log sink lets tests count what was reported. An open store
 * shuts other programs out, so the tests close one before reopening its file.
 */
#include "engine/store/kv_store.h"

#include "engine/core/log.h"
#include "engine/store/store_error.h"
#include "engine/store/store_faults.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

using kolva_test::temp_dir;

// Collects log lines for as long as it lives, then puts the earlier sink back. Instances may nest,
// as the inner one ends first. The sink holds this object's address, so it must stay where it was
// built.
struct captured_log {
    std::vector<std::pair<log_level, std::string>> lines;
    log_sink previous;
    captured_log() {
        // set_log_sink returns the sink it replaces. The line arrives as a view and is stored as a
        // string of its own, so it can be read after the logging call is over.
        previous =
            set_log_sink([this](log_level level, std::string_view line) { lines.emplace_back(level, line); });
    }
    ~captured_log() { set_log_sink(std::move(previous)); }
    std::vector<std::string> at(log_level level) const {
        std::vector<std::string> result;
        for (const auto& [l, text] : lines)
            if (l == level) result.push_back(text);
        return result;
    }
};

// A file that cannot be opened reads as an empty string, so comparisons with known contents fail
// instead of passing.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void write_bytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
// Sorted because a directory is listed in no promised order, and the tests compare the result with
// a fixed list.
std::vector<fs::path> files_starting(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> result;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) result.push_back(entry.path());
    std::sort(result.begin(), result.end());
    return result;
}

// Runs sql on the file with a plain connection, for building files the store did not write.
void run_sql(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    // Inside a helper an assertion ends the helper alone; the calling test carries on with the
    // failure recorded.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}
// Gives the first column of the last row as text. NULL, no rows and a failed query all come back
// as an empty string, so it suits queries whose expected answer is not empty.
std::string query_text(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
        // The lambda captures nothing, so it can serve as SQLite's C callback; the result travels
        // through the void pointer. Returning 0 lets the query go on, where another value would
        // abort it.
        sqlite3_exec(
            db, sql,
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0] ? values[0] : "";
                return 0;
            },
            &result, nullptr);
    }
    sqlite3_close(db);
    return result;
}

// The length is given because the text holds a zero byte: 3 + 1 + 6 = 10. Built from the literal
// alone it would stop at "nul".
const std::string nul_inside("nul\0inside", 10);

TEST(kv_store, every_type_round_trips_across_close_and_reopen) {
    temp_dir dir;
    const record equip{{"reinforceLv", std::int64_t{7}},
                       {"count", std::int64_t{-3}},
                       {"rate", 0.25},
                       {"new", true},
                       {"note", std::string("it's \"fine\"")}};
    // Empty strings stand in the middle and side by side, so a list that dropped or merged them
    // would come back shorter.
    const std::vector<std::string> names{"equip_hammer_01_01", "", "", nul_inside, "", "тест"};
    {
        // The inner block closes this store, so the reads below come from the file through a new
        // one.
        kv_store store = kv_store::open(dir / "s.sqlite");
        EXPECT_FALSE(store.kept_aside());
        // The two ends of the 64-bit range do not both survive a trip through a double, so they
        // show whether whole numbers stay whole.
        store.set_int("max", std::numeric_limits<std::int64_t>::max());
        store.set_int("min", std::numeric_limits<std::int64_t>::min());
        store.set_float("tenth", 0.1);
        store.set_float("huge", -1e300);
        store.set_float("inf", std::numeric_limits<double>::infinity());
        // SQLite turns a bound NaN into NULL, so this value comes back as NaN only if the store
        // handles that case; its type must still be real.
        store.set_float("nan", std::numeric_limits<double>::quiet_NaN());
        store.set_bool("yes", true);
        store.set_bool("no", false);
        store.set_string("empty", "");
        store.set_string("odd", nul_inside + "ü");
        store.set_string_list("names", names);
        store.set_string_list("none", {});
        store.set_record("equip", equip);
        store.set_record("blank", {});
        // A key written again takes the new value and type, and loses the old elements.
        store.set_string_list("shrunk", {"a", "b", "c"});
        store.set_int("shrunk", 1);
        store.set_string_list("shrunk", {"z"});
        // Writing a record replaces it whole: afterwards "a" is gone and "b" has changed from a
        // whole number to 2.5.
        store.set_record("props", {{"a", std::int64_t{1}}, {"b", std::int64_t{2}}});
        store.set_record("props", {{"b", 2.5}});
    }
    kv_store store = kv_store::open(dir / "s.sqlite");
    // The defaults given here differ from what was stored, so a lost value cannot pass for a good
    // one.
    EXPECT_EQ(store.get_int("max", 1), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(store.get_int("min", 1), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(store.get_float("tenth", 1), 0.1);
    EXPECT_EQ(store.get_float("huge", 1), -1e300);
    EXPECT_EQ(store.get_float("inf", 1), std::numeric_limits<double>::infinity());
    // NaN is not equal to itself, so it needs isnan and not a comparison.
    EXPECT_TRUE(std::isnan(store.get_float("nan", 1)));
    EXPECT_TRUE(store.get_bool("yes", false));
    EXPECT_FALSE(store.get_bool("no", true));
    EXPECT_EQ(store.get_string("empty", "x"), "");
    EXPECT_EQ(store.get_string("odd"), nul_inside + "ü");
    EXPECT_EQ(store.get_string_list("names", {"x"}), names);
    // A stored empty list is a value and not a missing key, so the default is not used. The same
    // holds for the blank record below.
    EXPECT_EQ(store.get_string_list("none", {"x"}), std::vector<std::string>{});
    EXPECT_EQ(store.get_record("equip"), equip);
    EXPECT_EQ(store.get_record("blank", {{"x", true}}), record{});
    EXPECT_EQ(store.get_string_list("shrunk"), std::vector<std::string>{"z"});
    EXPECT_EQ(store.get_record("props"), (record{{"b", 2.5}}));

    // The empty list and the empty record have no elements to tell their type by, yet each still
    // reports the type it was written with.
    const std::pair<const char*, value_type> types[] = {
        {"max", value_type::whole},      {"tenth", value_type::real},   {"nan", value_type::real},
        {"yes", value_type::boolean},    {"empty", value_type::text},   {"names", value_type::text_list},
        {"none", value_type::text_list}, {"equip", value_type::record}, {"blank", value_type::record},
    };
    for (const auto& [key, type] : types) EXPECT_EQ(store.type_of(key), type) << key;
    EXPECT_EQ(store.type_of("missing"), std::nullopt);
}

TEST(kv_store, missing_keys_read_their_defaults_quietly) {
    temp_dir dir;
    // In place before the store opens, so the check at the end covers opening a new file as well
    // as the reads.
    captured_log log;
    kv_store store = kv_store::open(dir / "s.sqlite");
    EXPECT_EQ(store.get_int("gold"), 0);
    EXPECT_EQ(store.get_int("arenaStep", 1), 1);
    EXPECT_EQ(store.get_float("f", 2.5), 2.5);
    EXPECT_TRUE(store.get_bool("b", true));
    EXPECT_EQ(store.get_string("playerName", "player007"), "player007");
    EXPECT_EQ(store.get_string_list("l", {"food_apple_01", ""}), (std::vector<std::string>{"food_apple_01", ""}));
    EXPECT_EQ(store.get_record("r", {{"count", std::int64_t{4}}}), (record{{"count", std::int64_t{4}}}));
    EXPECT_FALSE(store.has_key("gold"));
    EXPECT_TRUE(log.lines.empty());
}

TEST(kv_store, reading_another_type_gives_the_default_and_warns_naming_the_key) {
    temp_dir dir;
    kv_store store = kv_store::open(dir / "s.sqlite");
    store.set_int("k_whole", 5);
    store.set_float("k_real", 5.5);
    store.set_bool("k_boolean", true);
    store.set_string("k_text", "5");
    store.set_string_list("k_list", {"5"});
    store.set_record("k_record", {{"count", std::int64_t{5}}});

    // Each getter with a default that differs from anything stored; it must give the default back.
    using getter = std::function<bool(const std::string&)>;
    // Each key is named for the type it holds and paired with the getter of that type, whose check
    // is true when the default came back.
    const std::vector<std::pair<std::string, getter>> getters = {
        {"k_whole", [&](const std::string& k) { return store.get_int(k, -1) == -1; }},
        {"k_real", [&](const std::string& k) { return store.get_float(k, -1.0) == -1.0; }},
        {"k_boolean", [&](const std::string& k) { return store.get_bool(k, false) == false; }},
        {"k_text", [&](const std::string& k) { return store.get_string(k, "d") == "d"; }},
        {"k_list",
         [&](const std::string& k) { return store.get_string_list(k, {"d"}) == std::vector<std::string>{"d"}; }},
        {"k_record",
         [&](const std::string& k) {
             return store.get_record(k, {{"d", true}}) == record{{"d", true}};
         }},
    };
    // Six getters on the five keys of other types give 30 combinations; a key read with its own
    // getter is passed over, as that returns the real value.
    for (const auto& [own_key, own_getter] : getters) {
        for (const auto& [key, unused] : getters) {
            if (key == own_key) continue;
            // A new capture for each combination, so exactly one warning has to come from this one
            // read.
            captured_log log;
            EXPECT_TRUE(own_getter(key)) << "reading " << key << " as the type of " << own_key;
            const auto warnings = log.at(log_level::warning);
            ASSERT_EQ(warnings.size(), 1u) << key << " as the type of " << own_key;
            // Searched with its quotation marks, so the key has to appear as a whole name.
            EXPECT_NE(warnings[0].find("\"" + key + "\""), std::string::npos) << warnings[0];
        }
    }
    // The value read with the wrong type stays stored as it was.
    EXPECT_TRUE(store.get_bool("k_boolean"));
    EXPECT_EQ(store.get_record("k_record"), (record{{"count", std::int64_t{5}}}));
}

TEST(kv_store, a_damaged_entry_reads_as_the_default_with_a_warning) {
    temp_dir dir;
    const fs::path file = dir / "s.sqlite";
    {
        kv_store store = kv_store::open(file);
        store.set_int("gold", 1);
        store.set_int("dia", 2);
        store.set_string_list("names", {"a", "b"});
        store.set_int("kept", 3);
    }
    // A whole number stored as text, a type this game does not know, a list element that is not a string.
    run_sql(file, "UPDATE entries SET value = 'lots' WHERE key = 'gold';"
                  "UPDATE entries SET type = 42 WHERE key = 'dia';"
                  "UPDATE items SET value = 5 WHERE key = 'names' AND position = 1;");
    // Opening succeeds in spite of the damage, as the tables are sound and just three rows are
    // not; such damage shows when the key is read.
    kv_store store = kv_store::open(file);
    captured_log log;
    EXPECT_EQ(store.get_int("gold", -1), -1);
    EXPECT_EQ(store.get_int("dia", -1), -1);
    // One element of the wrong type makes the whole list unreadable: the default is returned and
    // not the elements that are still good.
    EXPECT_EQ(store.get_string_list("names", {"x"}), std::vector<std::string>{"x"});
    EXPECT_EQ(store.get_int("kept"), 3);
    const auto warnings = log.at(log_level::warning);
    // One warning for each damaged key, in the order of the reads; the sound key adds none.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("\"gold\""), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("\"dia\""), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("\"names\""), std::string::npos) << warnings[2];
    // A write puts the key right again.
    store.set_int("gold", 9);
    EXPECT_EQ(store.get_int("gold"), 9);
}

TEST(kv_store, delete_key_delete_all_and_has_key) {
    temp_dir dir;
    {
        kv_store store = kv_store::open(dir / "s.sqlite");
        store.set_int("gold", 10);
        store.set_string_list("ar_useEquipDefName", {"a", "b"});
        store.set_record("equip_head_01", {{"count", std::int64_t{2}}});
        // Keys come back sorted and not in the order of writing, where "gold" was first.
        EXPECT_EQ(store.keys(), (std::vector<std::string>{"ar_useEquipDefName", "equip_head_01", "gold"}));

        store.delete_key("ar_useEquipDefName");
        // Deleting a key that does not exist is no error.
        store.delete_key("never-written");
        EXPECT_FALSE(store.has_key("ar_useEquipDefName"));
        EXPECT_TRUE(store.has_key("gold"));
        EXPECT_EQ(store.get_string_list("ar_useEquipDefName", {"x"}), std::vector<std::string>{"x"});
        // The deleted list left no elements behind to reappear under the same key.
        store.set_string_list("ar_useEquipDefName", {});
        EXPECT_EQ(store.get_string_list("ar_useEquipDefName", {"x"}), std::vector<std::string>{});
    }
    {
        kv_store store = kv_store::open(dir / "s.sqlite");
        EXPECT_EQ(store.keys(), (std::vector<std::string>{"ar_useEquipDefName", "equip_head_01", "gold"}));
        store.delete_all();
        EXPECT_TRUE(store.keys().empty());
        EXPECT_FALSE(store.has_key("gold"));
        EXPECT_EQ(store.get_record("equip_head_01", {{"count", std::int64_t{1}}}),
                  (record{{"count", std::int64_t{1}}}));
    }
    // The store above was closed at the end of its block, so this reads from the file that
    // delete_all reached the disk.
    EXPECT_TRUE(kv_store::open(dir / "s.sqlite").keys().empty());
}

TEST(kv_store, a_transaction_lands_all_of_its_writes_or_none) {
    temp_dir dir;
    {
        kv_store store = kv_store::open(dir / "s.sqlite");
        store.set_int("gold", 3000);
        {
            // Paid and granted together, across a reopen.
            kv_store::transaction t(store);
            store.set_int("gold", 0);
            store.set_record("equip_head_01", {{"count", std::int64_t{10}}});
            // Reads through the same store see writes that are not committed yet.
            EXPECT_EQ(store.get_int("gold"), 0) << "reads inside it see its writes";
            EXPECT_TRUE(t.commit());
            EXPECT_TRUE(t.commit()) << "a second commit answers the same";
        }
        {
            // Left without a commit: nothing of it stays.
            kv_store::transaction t(store);
            store.set_int("gold", 77);
            store.set_record("equip_head_01", {{"count", std::int64_t{99}}});
        }
        // Still the 0 committed by the first transaction: neither 77 nor the earlier 3000.
        EXPECT_EQ(store.get_int("gold"), 0);
        {
            // A joined transaction commits nothing by itself: the outer one decides.
            kv_store::transaction outer(store);
            store.set_int("gold", 5);
            {
                kv_store::transaction inner(store);
                store.set_int("dia", 6);
                // The inner commit answers true although nothing is final yet; here the outer
                // transaction ends without a commit and takes this write with it.
                EXPECT_TRUE(inner.commit());
            }
        }
        EXPECT_EQ(store.get_int("gold"), 0);
        EXPECT_FALSE(store.has_key("dia"));
    }
    kv_store store = kv_store::open(dir / "s.sqlite");
    // A default of -1 tells the stored 0 from a key that was lost.
    EXPECT_EQ(store.get_int("gold", -1), 0);
    EXPECT_EQ(store.get_record("equip_head_01"), (record{{"count", std::int64_t{10}}}));
}

TEST(kv_store, a_failed_write_dooms_its_transaction_and_the_store_keeps_its_last_state) {
    temp_dir dir;
    kv_store store = kv_store::open(dir / "s.sqlite");
    store.set_int("gold", 3000);
    store.set_record("equip_head_01", {{"count", std::int64_t{1}}});
    captured_log log;
    // set_writable(false) makes the writes that follow fail while reads go on, so failures can be
    // had without touching the disk.
    ASSERT_TRUE(store.set_writable(false));
    EXPECT_THROW(store.set_int("gold", 1), store_write_error) << "a store that takes no writes says so";
    // The store remembers its first failed write, and the text names the key concerned.
    EXPECT_NE(store.first_write_failure().find("\"gold\""), std::string::npos) << store.first_write_failure();
    {
        // Inside a transaction a failed write dooms it instead of throwing: commit() answers.
        kv_store::transaction t(store);
        EXPECT_NO_THROW(store.set_int("gold", 0));
        EXPECT_TRUE(t.failed());
        // Writing is allowed again before the next write, so that write can fail to land for one
        // reason: the transaction is already doomed.
        ASSERT_TRUE(store.set_writable(true));
        // The transaction stays doomed: a later write in it changes nothing either.
        EXPECT_NO_THROW(store.set_record("equip_head_01", {{"count", std::int64_t{11}}}));
        EXPECT_FALSE(t.commit());
    }
    // Both keys keep their values from before the transaction, so a payment and what it bought
    // cannot come apart.
    EXPECT_EQ(store.get_int("gold"), 3000);
    EXPECT_EQ(store.get_record("equip_head_01"), (record{{"count", std::int64_t{1}}}));
    EXPECT_FALSE(log.at(log_level::error).empty());
    // The store takes writes again once the transaction has gone.
    store.set_int("gold", 2999);
    EXPECT_EQ(store.get_int("gold"), 2999);
}

// Reads are answered from memory between writes: every write, delete, failed write and rollback must show.
TEST(kv_store, reads_kept_between_writes_follow_every_change) {
    temp_dir dir;
    kv_store store = kv_store::open(dir / "s.sqlite");
    captured_log log;
    store.set_int("gold", 1);
    EXPECT_EQ(store.get_int("gold"), 1);
    // Reads a key that is not there, so that a remembered miss would be caught by the write and
    // read that follow.
    EXPECT_EQ(store.get_int("dia", -1), -1) << "missing";
    store.set_int("dia", 2);
    EXPECT_EQ(store.get_int("dia", -1), 2) << "a key read while missing, then written";
    store.set_string("gold", "lots");
    EXPECT_EQ(store.get_string("gold"), "lots") << "another type replaces it";
    store.delete_key("gold");
    EXPECT_EQ(store.get_string("gold", "none"), "none");
    {
        kv_store::transaction t(store);
        store.set_int("dia", 5);
        // The uncommitted 5 is read here so that a value kept in memory would have to be dropped
        // when the transaction ends.
        EXPECT_EQ(store.get_int("dia"), 5);
    }
    EXPECT_EQ(store.get_int("dia"), 2) << "a transaction left without a commit";
    {
        kv_store::transaction t(store);
        store.set_int("dia", 6);
        EXPECT_EQ(store.get_int("dia"), 6);
        ASSERT_TRUE(store.set_writable(false));
        // Does not throw, as it is inside a transaction; it dooms it, and the 6 written before is
        // undone along with it.
        store.set_int("gold", 7);
        ASSERT_TRUE(store.set_writable(true));
        // Asked while the transaction object still exists: the old value is back before commit()
        // or the destructor has run.
        EXPECT_EQ(store.get_int("dia"), 2) << "a failed write rolls its transaction back at once";
        EXPECT_FALSE(t.commit());
    }
    EXPECT_EQ(store.get_int("dia"), 2);
    ASSERT_TRUE(store.set_writable(false));
    // Outside a transaction the same failure throws, and the 8 must not stay behind in memory.
    EXPECT_THROW(store.set_int("dia", 8), store_write_error);
    ASSERT_TRUE(store.set_writable(true));
    EXPECT_EQ(store.get_int("dia"), 2) << "a write that threw";
    store.delete_all();
    EXPECT_EQ(store.get_int("dia", -1), -1);
}

TEST(kv_store, keys_with_quotes_and_odd_characters_are_only_data) {
    temp_dir dir;
    // Quotes and SQL text would break a statement built by pasting, "%" and "_" are wildcards to
    // LIKE, and "?1" and ":key" look like parameters. "nul" stands beside the key with a zero byte
    // after the same letters, so cutting keys at the zero would make the two collide.
    const std::vector<std::string> keys = {
        "plain",
        "'",
        "\"",
        "a'b\"c",
        "'; DROP TABLE entries; --",
        "\" OR 1=1 --",
        "%",
        "_",
        "a%",
        "?1",
        ":key",
        "",
        " ",
        "with\nnewline",
        "ключ",
        "键",
        nul_inside,
        "nul",
        std::string(1000, 'x'),
    };
    {
        kv_store store = kv_store::open(dir / "s.sqlite");
        // Each key gets its own index as its value, so two keys mixed up would show as a wrong
        // number.
        for (std::size_t i = 0; i < keys.size(); ++i) store.set_int(keys[i], static_cast<std::int64_t>(i));
        store.delete_key("a%"); // must not touch "a'b\"c" or anything else
    }
    kv_store store = kv_store::open(dir / "s.sqlite");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == "a%") {
            EXPECT_FALSE(store.has_key(keys[i]));
            continue;
        }
        EXPECT_EQ(store.get_int(keys[i], -1), static_cast<std::int64_t>(i)) << "key " << i;
    }
    // All keys but the deleted "a%", so nothing was merged or added.
    EXPECT_EQ(store.keys().size(), keys.size() - 1);
}

TEST(kv_store, a_committed_write_survives_the_process_being_killed) {
    temp_dir dir;
    const fs::path file = dir / "s.sqlite";
    // The child writes numbers to acks[1] and the parent reads them from acks[0].
    int acks[2];
    ASSERT_EQ(::pipe(acks), 0);
    // Forked while this test has no store open, as an SQLite connection must not be carried across
    // a fork.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child writes without ever closing the store and reports each write once it has returned.
        ::close(acks[0]);
        // The child leaves through _exit on every path, so it never returns into the test runner
        // or runs its cleanup. The codes 2 and 3 tell a store error from a failed pipe write.
        try {
            kv_store store = kv_store::open(file);
            store.set_string_list("names", {"equip_hammer_01_01", "", "x"});
            for (std::int64_t n = 1; n < 1'000'000; ++n) {
                store.set_int("n", n);
                // Sent after set_int has returned, so each number received stands for a finished
                // write. Eight bytes are within what a pipe writes in one piece, so the parent
                // never reads half a number.
                if (::write(acks[1], &n, sizeof n) != sizeof n) ::_exit(3);
            }
        } catch (const store_error&) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    ::close(acks[1]);
    // The parent waits for 300 writes before the kill, then reads what was still in the pipe, so
    // last ends as the newest number the child reported. That second loop ends because the parent
    // closed its own writing end.
    std::int64_t last = 0;
    std::int64_t n = 0;
    while (last < 300 && ::read(acks[0], &n, sizeof n) == sizeof n) last = n;
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Makes sure the kill ended the child, and not a failure or the end of its loop; otherwise the
    // test would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own with status " << status;
    while (::read(acks[0], &n, sizeof n) == sizeof n) last = n;
    ::close(acks[0]);
    ASSERT_GE(last, 300);

    kv_store store = kv_store::open(file);
    EXPECT_FALSE(store.kept_aside());
    const std::int64_t survived = store.get_int("n");
    // Every acknowledged write is there; the one in flight when the kill came may be too.
    EXPECT_GE(survived, last);
    // The child can finish at most one write without having reported it. If the last report was
    // 312, the file holds 312 or 313.
    EXPECT_LE(survived, last + 1);
    EXPECT_EQ(store.get_string_list("names"), (std::vector<std::string>{"equip_hammer_01_01", "", "x"}));
}

TEST(kv_store, automatic_checkpoint_is_off_and_checkpoint_empties_the_log) {
    temp_dir dir;
    const fs::path file = dir / "s.sqlite";
    // SQLite keeps its write-ahead log beside the database under the same name with "-wal" added.
    const fs::path wal = dir / "s.sqlite-wal";
    {
        kv_store store = kv_store::open(file);
        // SQLite's automatic checkpoint would restart the log after 1000 pages; 1200 one-page commits must all
        // still be in it.
        for (int i = 0; i < 1200; ++i) store.set_int("gold", i);
        // Each commit adds at least one 4096-byte page with a small header to the log, so 1200 of
        // them come to more than 4,915,200 bytes unless the log was restarted on the way.
        EXPECT_GT(fs::file_size(wal), 1200u * 4096u);
        EXPECT_TRUE(store.checkpoint());
        // The checkpoint moves the pages into the database and also cuts the log to nothing, where
        // a plain checkpoint would leave the file at its size.
        EXPECT_EQ(fs::file_size(wal), 0u);
        EXPECT_EQ(store.get_int("gold"), 1199);
    }
    EXPECT_FALSE(fs::exists(wal)); // closing checkpointed and removed the log
    EXPECT_EQ(query_text(file, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(query_text(file, "PRAGMA user_version"), std::to_string(kv_store::schema_version));
    EXPECT_EQ(query_text(file, "SELECT value FROM entries WHERE key = 'gold'"), "1199");
}

TEST(kv_store, a_store_open_in_another_process_is_refused_with_a_reason) {
    temp_dir dir;
    const fs::path file = dir / "s.sqlite";
    // Two pipes set the order: the child writes to ready once it holds the store, and the parent
    // closes release to let it go.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        {
            // In a block of its own so that the store is closed at its end; _exit runs no
            // destructors.
            kv_store store = kv_store::open(file);
            store.set_int("gold", 7);
            const char byte = 1;
            if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
            char ignored;
            // Nothing is ever sent here: read blocks until the parent closes its end, then returns
            // 0 and the loop ends.
            while (::read(release[0], &ignored, 1) > 0) {
            }
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char byte = 0;
    // Waits until the child has the store open, so the attempt below meets a file in use.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);

    captured_log log;
    std::string reason;
    try {
        kv_store::open(file);
    } catch (const store_error& error) {
        reason = error.what();
    }
    ::close(release[1]);
    int status = 0;
    // The child must be gone before the last open, or the file could still be in use.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    EXPECT_NE(reason.find("another program is using it"), std::string::npos) << reason;
    // A file in use is not a damaged file, so it must not be moved aside.
    EXPECT_TRUE(files_starting(dir.path(), "s.sqlite.corrupt-").empty());
    // Once the other process has closed it, the store opens with its writes.
    EXPECT_EQ(kv_store::open(file).get_int("gold"), 7);
}

// Copies started at the same moment, on a fresh file and on an existing one: exactly one opens the store, the
// others are told another program is using it.
TEST(kv_store, of_copies_started_together_one_wins_the_lock) {
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "an existing save" : "no save yet");
        temp_dir dir;
        const fs::path file = dir / "s.sqlite";
        // The store is a temporary and closed by the end of this statement, before the children
        // start.
        if (existing) kv_store::open(file).set_int("gold", 5);
        constexpr int copies = 4;
        // go starts the children together, results carries one letter from each, and release lets
        // them leave.
        int go[2], results[2], release[2];
        ASSERT_EQ(::pipe(go), 0);
        ASSERT_EQ(::pipe(results), 0);
        ASSERT_EQ(::pipe(release), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < copies; ++i) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(go[1]);
                ::close(results[0]);
                ::close(release[1]);
                char byte;
                // Nobody writes to go, so the read returns 0 once every copy of its writing end is
                // closed: the parent's and those the children inherited. No child gets past this
                // line before all of them have been forked.
                if (::read(go[0], &byte, 1) != 0) ::_exit(3); // all start when the pipe closes
                // Stays 'f' for a failure other than the expected refusal, which would then spoil
                // the string compared below.
                char result = 'f';
                // Declared outside the try, so the winner goes on holding the store until it is
                // released.
                std::optional<kv_store> store;
                try {
                    store.emplace(kv_store::open(file));
                    result = 'w';
                } catch (const store_error& error) {
                    if (std::string(error.what()).find("another program is using it") != std::string::npos)
                        result = 'b';
                }
                if (::write(results[1], &result, 1) != 1) ::_exit(3);
                while (::read(release[0], &byte, 1) > 0) {
                }
                ::_exit(0);
            }
            children.push_back(child);
        }
        ::close(go[0]);
        ::close(results[1]);
        ::close(release[0]);
        ::close(go[1]);
        // All four letters are collected before release is closed. If the winner left sooner, a
        // slower child could open the store after it and a second 'w' would appear.
        std::string got;
        char r;
        while (got.size() < copies && ::read(results[0], &r, 1) == 1) got += r;
        ::close(release[1]);
        for (const pid_t child : children) ::waitpid(child, nullptr, 0);
        ::close(results[0]);
        // The children answer in no fixed order; sorting makes the outcome one string.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, "bbbw"); // b: refused as busy, w: won
        if (existing) {
            EXPECT_EQ(kv_store::open(file).get_int("gold"), 5);
        }
    }
}

// Bad files: each is kept aside byte for byte, a warning names both files, and a fresh store starts.
struct bad_file_case {
    const char* name;
    // Builds the bad contents and may leave working files in the folder; their names do not begin
    // with kolva_data.sqlite, so they are not taken for copies kept aside.
    std::function<std::string(const temp_dir&)> bytes;
    bool kept_aside;
};

// 300 records of two fields fill a good number of pages, so the cuts made below fall in real data.
// The inner block closes the store first, which brings everything from the log into the one file
// that is read.
std::string real_store_bytes(const temp_dir& dir) {
    const fs::path file = dir / "real.sqlite";
    {
        kv_store store = kv_store::open(file);
        for (int i = 0; i < 300; ++i)
            store.set_record("equip_" + std::to_string(i),
                             {{"reinforceLv", std::int64_t{i}}, {"count", std::int64_t{1}}});
    }
    return read_bytes(file);
}
std::string sqlite_file_bytes(const temp_dir& dir, const char* sql) {
    const fs::path file = dir / "other.sqlite";
    run_sql(file, sql);
    return read_bytes(file);
}

const bad_file_case bad_files[] = {
    {"text", [](const temp_dir&) { return std::string("gold=100\ndia=5\n"); }, true},
    {"binary garbage",
     [](const temp_dir&) {
         std::string bytes(8192, '\0');
         // A fixed starting value gives the same bytes on each run; unsigned arithmetic wraps, so
         // the overflow is well defined.
         unsigned state = 12345;
         for (char& c : bytes) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
         return bytes;
     },
     true},
    {"header cut short", [](const temp_dir& d) { return real_store_bytes(d).substr(0, 60); }, true},
    {"first page only", [](const temp_dir& d) { return real_store_bytes(d).substr(0, 4096); }, true},
    {"half the pages",
     [](const temp_dir& d) {
         const std::string bytes = real_store_bytes(d);
         // Integer division rounds down to whole pages: a file of 21 pages would be cut to 10,
         // which is 40960 bytes. The cut falls between pages, so each page left is intact and the
         // damage is in what is missing.
         return bytes.substr(0, bytes.size() / 4096 / 2 * 4096);
     },
     true},
    {"cut inside a page",
     [](const temp_dir& d) {
         const std::string b = real_store_bytes(d);
         // Takes less than a page of 4096 bytes off the end, so the last page is left incomplete.
         return b.substr(0, b.size() - 1000);
     },
     true},
    {"another program's tables",
     [](const temp_dir& d) { return sqlite_file_bytes(d, "CREATE TABLE scores(name TEXT, points INTEGER);"); },
     true},
    {"our version with other columns",
     [](const temp_dir& d) {
         // The version number is one the store accepts, so the tables themselves have to be
         // checked for this file to be noticed.
         return sqlite_file_bytes(d,
                                  "CREATE TABLE entries(key TEXT PRIMARY KEY, value);"
                                  "CREATE TABLE items(key TEXT, position INTEGER, name TEXT, type INTEGER, value);"
                                  "PRAGMA user_version = 1;");
     },
     true},
    // SQLite reads an empty file as an empty database: there is nothing to keep, so it becomes the store.
    {"empty file", [](const temp_dir&) { return std::string(); }, false},
};

TEST(kv_store, a_bad_file_is_kept_aside_and_a_fresh_store_starts) {
    for (const bad_file_case& bad : bad_files) {
        SCOPED_TRACE(bad.name);
        temp_dir dir;
        const fs::path file = dir / "kolva_data.sqlite";
        // Kept in memory to compare with the copy later, as the file itself is replaced by the
        // fresh store.
        const std::string original = bad.bytes(dir);
        write_bytes(file, original);

        captured_log log;
        std::optional<kv_store> store;
        ASSERT_NO_THROW(store.emplace(kv_store::open(file)));
        EXPECT_TRUE(store->keys().empty());
        store->set_int("gold", 42);
        EXPECT_EQ(store->get_int("gold"), 42);

        const auto asides = files_starting(dir.path(), "kolva_data.sqlite.corrupt-");
        if (!bad.kept_aside) {
            EXPECT_FALSE(store->kept_aside());
            EXPECT_TRUE(asides.empty());
            EXPECT_TRUE(log.at(log_level::warning).empty());
            continue;
        }
        ASSERT_TRUE(store->kept_aside());
        // Exactly one copy exists, and it is the one the store names.
        ASSERT_EQ(asides, std::vector<fs::path>{*store->kept_aside()});
        EXPECT_EQ(read_bytes(asides[0]), original);
        const auto warnings = log.at(log_level::warning);
        ASSERT_EQ(warnings.size(), 1u);
        // The closing quotation mark belongs to the search: the copy's name begins with the file's
        // own path, so without the mark it would match as well.
        EXPECT_NE(warnings[0].find(file.string() + "\""), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(asides[0].string()), std::string::npos) << warnings[0];
        EXPECT_EQ(warnings[0].find('\n'), std::string::npos) << warnings[0];

        // The fresh store is a real one: it reopens without complaint.
        store.reset();
        // Captures this opening apart from the first, and at every level: a store that was
        // replaced once must not be reported again.
        captured_log reopen_log;
        EXPECT_EQ(kv_store::open(file).get_int("gold"), 42);
        EXPECT_TRUE(reopen_log.lines.empty());
    }
}

TEST(kv_store, keeping_aside_never_overwrites_an_earlier_copy) {
    temp_dir dir;
    const fs::path file = dir / "kolva_data.sqlite";
    // Decoys under the names the next few seconds would give, so the store has to count on.
    const std::time_t now = std::time(nullptr);
    // Three names, for this second and the two after it, in local time, so the plain name is taken
    // even if the clock ticks on during the test.
    for (int ahead = 0; ahead < 3; ++ahead) {
        const std::time_t at = now + ahead;
        std::tm local{};
        localtime_r(&at, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        write_bytes(dir / ("kolva_data.sqlite.corrupt-" + std::string(stamp)), "decoy");
    }
    captured_log log;
    for (const char* bad : {"first bad file", "second bad file"}) {
        write_bytes(file, bad);
        // Closed at the end of each pass, before the next bad file is written over the path.
        const kv_store store = kv_store::open(file);
        ASSERT_TRUE(store.kept_aside());
        EXPECT_EQ(read_bytes(*store.kept_aside()), bad);
        const std::string name = store.kept_aside()->filename().string();
        // The first copy finds its plain name taken and gets -2. The second gets -3 within the
        // same second, or -2 if the second has changed.
        EXPECT_TRUE(name.ends_with("-2") || name.ends_with("-3")) << name;
    }
    const auto asides = files_starting(dir.path(), "kolva_data.sqlite.corrupt-");
    // Three decoys and two copies; fewer would mean that one had been written over.
    ASSERT_EQ(asides.size(), 5u);
    int decoys = 0;
    for (const fs::path& aside : asides) decoys += read_bytes(aside) == "decoy";
    EXPECT_EQ(decoys, 3);
}

TEST(kv_store, a_log_left_beside_a_bad_file_goes_aside_with_it) {
    temp_dir dir;
    const fs::path file = dir / "s.sqlite";
    write_bytes(file, "not a database");
    write_bytes(dir / "s.sqlite-wal", "an old log");
    captured_log log;
    kv_store store = kv_store::open(file);
    ASSERT_TRUE(store.kept_aside());
    // The log takes the copy's new name with "-wal" after it, so the two still belong together and
    // the old log does not lie beside the fresh database.
    EXPECT_EQ(read_bytes(store.kept_aside()->string() + "-wal"), "an old log");
    store.set_int("gold", 1);
    EXPECT_EQ(store.get_int("gold"), 1);
}

// A good save the store cannot use just now (it may not be written, its log belongs to another user, the
// disk fails, a newer game wrote it) is refused with a reason, and the file and its log stay byte for byte.
struct refused_case {
    const char* name;
    // Sets the fault before the opening under test. The last row sets none, as the test writes a
    // higher version into that file instead.
    std::function<void(store_faults&)> fault;
    const char* reason_has;
};

const refused_case refused_files[] = {
    {"read-only file", [](store_faults& f) { f.read_only_file = true; }, "cannot be written"},
    {"log of another user", [](store_faults& f) { f.read_only_log = true; }, "cannot be written"},
    {"cannot open", [](store_faults& f) { f.open_failure = SQLITE_CANTOPEN; }, "unable to open"},
    {"permission denied", [](store_faults& f) { f.open_failure = SQLITE_PERM; }, "cannot be written"},
    {"disk I/O error", [](store_faults& f) { f.open_failure = SQLITE_IOERR_READ; }, "I/O error"},
    {"written by a newer game", [](store_faults&) {}, "newer version of the game"},
};

TEST(kv_store, a_good_save_that_cannot_be_used_now_is_refused_and_left_as_it_is) {
    for (const refused_case& refused : refused_files) {
        SCOPED_TRACE(refused.name);
        temp_dir dir;
        const fs::path file = dir / "kolva_data.sqlite";
        kv_store::open(file).set_int("gold", 73);
        // The last write still in the log, as a killed run leaves it.
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            // SQLite normally folds the log into the database and deletes it when the last
            // connection closes; this setting leaves it in place.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            // After this the database file still says 73 and the log alone has 111, so the value
            // read at the end tells whether the log was kept and used.
            ASSERT_EQ(
                sqlite3_exec(db,
                             std::string(refused.name) == std::string("written by a newer game")
                                 ? "PRAGMA journal_mode=WAL; UPDATE entries SET value = 111 WHERE key = 'gold';"
                                   "PRAGMA user_version = 9;"
                                 : "PRAGMA journal_mode=WAL; UPDATE entries SET value = 111 WHERE key = 'gold';",
                             nullptr, nullptr, nullptr),
                SQLITE_OK);
            sqlite3_close(db);
        }
        const fs::path log_file = dir / "kolva_data.sqlite-wal";
        ASSERT_TRUE(fs::exists(log_file));
        // Both files are copied before the refused opening, so that a single byte written by it
        // would show.
        const std::string bytes = read_bytes(file);
        const std::string log_bytes = read_bytes(log_file);

        store_faults& faults = store_faults::install();
        refused.fault(faults);
        captured_log log;
        std::string reason;
        try {
            // The faults act through this VFS name; the other openings in this test use the
            // default one.
            kv_store::open(file, store_faults::vfs_name);
            ADD_FAILURE() << "opened";
        } catch (const store_error& error) {
            reason = error.what();
        }
        // Removed before the checks, since the faults object is handed out by install and would
        // otherwise carry its settings into the next row.
        faults.clear();
        EXPECT_NE(reason.find(refused.reason_has), std::string::npos) << reason;
        EXPECT_NE(reason.find(file.string()), std::string::npos) << reason;
        EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
        EXPECT_EQ(read_bytes(file), bytes);
        EXPECT_EQ(read_bytes(log_file), log_bytes);
        EXPECT_TRUE(files_starting(dir.path(), "kolva_data.sqlite.corrupt-").empty());
        // Once the cause is mended, the save opens with everything in it.
        if (std::string(refused.name) != "written by a newer game") {
            // The file from a newer game is left out because its cause is still there: its version
            // stays too high for this store.
            EXPECT_EQ(kv_store::open(file).get_int("gold"), 111);
        }
    }
}

// A write that does not reach the disk throws, says why, and leaves the store as it was.
TEST(kv_store, a_failed_write_throws_and_keeps_the_last_committed_state) {
    temp_dir dir;
    const fs::path file = dir / "s.sqlite";
    store_faults& faults = store_faults::install();
    {
        kv_store store = kv_store::open(file, store_faults::vfs_name);
        store.set_int("gold", 5);
        store.set_string_list("names", {"a", "b"});
        // Set after the store has opened and written its first values, so there is a committed
        // state to fall back on.
        faults.write_failure = SQLITE_FULL;
        captured_log log;
        // Every kind of change is represented, deletes included, since removing data also has to
        // write.
        const std::function<void()> writes[] = {
            [&] { store.set_int("gold", 6); },
            [&] { store.set_string_list("names", {"c"}); },
            [&] {
                store.set_record("equip", {{"count", std::int64_t{1}}});
            },
            [&] { store.delete_key("gold"); },
            [&] { store.delete_all(); },
        };
        for (const auto& write : writes) {
            try {
                write();
                ADD_FAILURE() << "a write succeeded on a full disk";
            } catch (const store_write_error& error) {
                EXPECT_TRUE(error.disk_full());
                EXPECT_NE(std::string(error.what()).find("full"), std::string::npos) << error.what();
            }
        }
        // Each failed write logs one error besides throwing: five writes, five lines.
        EXPECT_EQ(log.at(log_level::error).size(), std::size(writes));
        EXPECT_EQ(store.get_int("gold"), 5);
        EXPECT_EQ(store.get_string_list("names"), (std::vector<std::string>{"a", "b"}));
        EXPECT_FALSE(store.has_key("equip"));
        // Space freed: writing works again.
        faults.clear();
        store.set_int("gold", 7);
    }
    EXPECT_EQ(kv_store::open(file).get_int("gold"), 7);
}

TEST(kv_store, a_place_where_no_file_can_be_made_is_reported_with_a_reason) {
    temp_dir dir;
    write_bytes(dir / "plain-file", "x");
    // One path goes through an ordinary file as if it were a folder, the other through a folder
    // that does not exist; the store does not create it.
    for (const fs::path& path : {dir / "plain-file" / "s.sqlite", dir / "missing-folder" / "s.sqlite"}) {
        captured_log log;
        try {
            kv_store::open(path);
            ADD_FAILURE() << "opened " << path;
        } catch (const store_error& error) {
            const std::string reason = error.what();
            // The message has to name the full path and, as checked next, stay on one line.
            EXPECT_NE(reason.find(path.string()), std::string::npos) << reason;
            EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
        }
    }
}

} // namespace
} // namespace engine
