// How the kolva command meets what goes wrong around it: a screen it cannot open, a signal in the middle of
// a run, content quoting terminal escapes.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "app/commands.h"
#include "app/options.h"
#include "engine/core/content_error.h"
#include "support/test_support.h"

using namespace kolva;
namespace fs = std::filesystem;

namespace {

int files_in(const fs::path& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++n;
    return n;
}

} // namespace

TEST(command_faults, a_shot_of_a_screen_that_does_not_exist_fails_naming_it) {
    const kolva_test::temp_dir out;
    const std::string shot = (fs::path(out.path()) / "shot.png").string();
    app::options o = app::parse_options({"shot", "--open", "basic/noSuchScreen", "--out", shot});
    o.run.content_dir = KOLVA_CONTENT;
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::run_command(o, nullptr), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no screen \"basic/noSuchScreen\""), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(shot));
}

// SIGINT or SIGTERM in the middle of a headless run: it stops as a failure and leaves no scratch folder.
TEST(command_faults, a_signal_stops_a_sim_and_its_scratch_folder_goes) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
        const kolva_test::temp_dir tmp;
        int started[2];
        ASSERT_EQ(::pipe(started), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(started[0]);
            ::setenv("TMPDIR", tmp.path().c_str(), 1);
            app::options o = app::parse_options({"sim", "--seconds", "100000"});
            o.run.content_dir = KOLVA_CONTENT;
            // Tell the parent once the run's scratch folder exists (the game is starting).
            const char byte = 1;
            if (::write(started[1], &byte, 1) != 1) ::_exit(3);
            ::_exit(app::run_command(o, nullptr));
        }
        ::close(started[1]);
        char byte;
        ASSERT_EQ(::read(started[0], &byte, 1), 1);
        ::close(started[0]);
        // Wait for the scratch folder, then a little more so the run is under way.
        for (int i = 0; i < 3000 && files_in(tmp.path()) == 0; ++i) ::usleep(10'000); // 30 s: a loaded machine
        ASSERT_EQ(files_in(tmp.path()), 1) << "no scratch folder appeared";
        ::usleep(300'000);
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "killed by the signal instead of stopping";
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(files_in(tmp.path()), 0) << "the scratch folder was left behind";
    }
}

TEST(command_faults, messages_print_control_characters_escaped) {
    const engine::content_error e("ui/x.json", 3,
                                  "unknown key \"\x1b[2J\x1b]0;owned\x07\" and \xc2\x9b"
                                  "31m");
    const std::string shown = e.what();
    EXPECT_EQ(shown, "ui/x.json:3: unknown key \"\\x1b[2J\\x1b]0;owned\\x07\" and \\xc2\\x9b31m");
    EXPECT_EQ(engine::printable("Недостаточно золота. 金币不足。"), "Недостаточно золота. 金币不足。");
}
