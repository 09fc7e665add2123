/*
 * Checks how the data folder is chosen and created, and how save data and preferences persist as
 * two separate files inside it. Tests that touch the disk work in a temp_dir, and scoped_env
 * changes the environment that the folder lookup reads. Calls expected to fail go through
 * reason_of, which turns a store_error into text, so a test can check what the reason names and
 * that it fits on one line.
 */
#include "engine/store/stores.h"

#include "engine/core/log.h"
#include "engine/store/data_dir.h"
#include "engine/store/store_error.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

namespace engine {
namespace {

namespace fs = std::filesystem;

using kolva_test::temp_dir;

// Sets an environment variable for one scope (null unsets it) and puts the old value back.
class scoped_env {
public:
    // Copies the old value before changing anything, because the pointer from getenv may not
    // survive setenv. The name is kept as a bare pointer and used again in the destructor, so it
    // must outlive this object; the tests pass literals.
    scoped_env(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~scoped_env() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller goes on.
void write_file(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

// An empty result means that nothing was thrown. An exception of another type passes through and
// fails the test.
std::string reason_of(const std::function<void()>& action) {
    try {
        action();
    } catch (const store_error& error) {
        return error.what();
    }
    return {};
}

TEST(data_dir, explicit_folder_then_xdg_then_home) {
    struct row {
        const char* explicit_dir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const row rows[] = {
        {"saves", "/xdg", "/home/p", "saves"},
        {"", "/xdg", "/home/p", "/xdg/kolva"},
        {"", nullptr, "/home/p", "/home/p/.local/share/kolva"},
        {"", "", "/home/p", "/home/p/.local/share/kolva"},
        {"", "relative/xdg", "/home/p", "/home/p/.local/share/kolva"}, // a relative XDG_DATA_HOME is ignored
        {"", nullptr, nullptr, ""},
    };
    for (const row& r : rows)
        EXPECT_EQ(data_dir_for(r.explicit_dir, r.xdg, r.home), fs::path(r.expected))
            << r.explicit_dir << " | " << (r.xdg ? r.xdg : "(unset)") << " | " << (r.home ? r.home : "(unset)");
}

TEST(data_dir, resolving_creates_the_folder_with_its_parents) {
    temp_dir dir;
    EXPECT_EQ(resolve_data_dir(dir / "a/b/c"), dir / "a/b/c");
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));

    const scoped_env xdg("XDG_DATA_HOME", (dir / "xdg").c_str());
    EXPECT_EQ(resolve_data_dir(), dir / "xdg" / "kolva");
    EXPECT_TRUE(fs::is_directory(dir / "xdg" / "kolva"));
}

TEST(data_dir, a_folder_that_cannot_be_made_gives_a_one_line_reason) {
    temp_dir dir;
    write_file(dir / "plain-file", "x");
    // The first path is itself a file and the second would need a folder below that file, so
    // neither can be created.
    for (const fs::path& bad : {dir / "plain-file", dir / "plain-file" / "kolva"}) {
        const std::string reason = reason_of([&] { resolve_data_dir(bad); });
        ASSERT_FALSE(reason.empty()) << bad;
        EXPECT_NE(reason.find(bad.string()), std::string::npos) << reason;
        EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
    }
    // With neither variable set there is no default folder left, and the reason has to point the
    // player to the option that names one.
    const scoped_env xdg("XDG_DATA_HOME", nullptr);
    const scoped_env home("HOME", nullptr);
    EXPECT_NE(reason_of([] { resolve_data_dir(); }).find("--data-dir"), std::string::npos);
}

TEST(stores, the_save_file_and_the_preferences_are_separate_files) {
    temp_dir dir;
    {
        // The inner scope closes both stores, so the values read afterwards come from the files
        // and not from this object.
        stores opened(dir.path());
        EXPECT_TRUE(opened.kept_aside().empty());
        opened.data.set_int("gold", 120);
        // The same key with another value shows that the two stores do not share their keys.
        opened.preferences.set_int("gold", 1);
        opened.preferences.set_string("ads_lastTime", "638400000000000000");
    }
    EXPECT_TRUE(fs::exists(dir / "kolva_data.sqlite"));
    EXPECT_TRUE(fs::exists(dir / "preferences.sqlite"));
    stores reopened(dir.path());
    EXPECT_EQ(reopened.data.get_int("gold"), 120);
    EXPECT_EQ(reopened.preferences.get_int("gold"), 1);
    EXPECT_EQ(reopened.preferences.get_string("ads_lastTime"), "638400000000000000");
    EXPECT_FALSE(reopened.data.has_key("ads_lastTime"));

    reopened.clear_all();
    EXPECT_TRUE(reopened.data.keys().empty());
    EXPECT_TRUE(reopened.preferences.keys().empty());
}

TEST(stores, a_bad_preferences_file_is_reported_for_the_player) {
    temp_dir dir;
    write_file(dir / "preferences.sqlite", "lang=3");
    // Silences the log while the damaged file is opened. The old sink goes back before the
    // assertions, because a failing ASSERT_EQ returns from the test at once and would leave the
    // silent one installed.
    const log_sink previous = set_log_sink([](log_level, std::string_view) {});
    stores opened(dir.path());
    set_log_sink(previous);
    ASSERT_EQ(opened.kept_aside().size(), 1u);
    EXPECT_EQ(opened.kept_aside()[0].parent_path(), dir.path());
    EXPECT_TRUE(opened.kept_aside()[0].filename().string().starts_with("preferences.sqlite.corrupt-"));
    EXPECT_FALSE(opened.data.kept_aside());
}

TEST(stores, a_data_directory_that_is_not_a_folder_fails_with_a_reason) {
    temp_dir dir;
    write_file(dir / "plain-file", "x");
    const std::string reason = reason_of([&] { stores opened(dir / "plain-file"); });
    EXPECT_NE(reason.find("kolva_data.sqlite"), std::string::npos) << reason;
    EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
}

} // namespace
} // namespace engine
