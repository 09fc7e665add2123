// A save file that is not a database is kept aside at start, and the player is told so on screen once, in
// their language, by the file's new name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/store/stores.h"
#include "game/run/game_run.h"
#include "game/run/run_settings.h"
#include "game/ui/pop_message.h"
#include "support/test_support.h"

using namespace kolva;
namespace fs = std::filesystem;

namespace {

std::string open_message() {
    return pop_message::instance && pop_message::instance->isOpen ? pop_message::instance->message : "";
}

// Starts the game as the window does (the town, first-run screens and all) in dir and runs half a second.
std::unique_ptr<game_run> start(const std::string& dir, int lang) {
    run_settings o;
    o.content_dir = KOLVA_CONTENT;
    o.data_dir = dir;
    o.windowed = true;
    o.lang = lang;
    auto run = std::make_unique<game_run>(o, nullptr, false);
    run->start_play(o);
    for (int i = 0; i < 30; ++i) run->world().advance(1.0 / 60);
    return run;
}

} // namespace

TEST(save_kept_aside, the_player_is_told_once_at_start_by_the_files_new_name) {
    struct language_case {
        int lang;
        const char* words; // a piece of that language's notice
    };
    for (const language_case c : {language_case{1, "damaged"}, language_case{5, "破損"}}) {
        SCOPED_TRACE(c.lang);
        const kolva_test::temp_dir dir;
        const fs::path save = fs::path(dir.path()) / engine::stores::data_file_name;
        std::ofstream(save) << "not a save at all, only words";
        kolva_test::log_capture quiet;

        auto run = start(dir.path(), c.lang);
        const auto kept = run->stores().kept_aside();
        ASSERT_EQ(kept.size(), 1u);
        const std::string shown = open_message();
        EXPECT_NE(shown.find(c.words), std::string::npos) << shown;
        EXPECT_NE(shown.find(kept[0].filename().string()), std::string::npos) << shown;
        EXPECT_EQ(shown.find(dir.path()), std::string::npos) << "the name, not the machine's folders: " << shown;

        pop_message::instance->OnClick(0);
        for (int i = 0; i < 60; ++i) run->world().advance(1.0 / 60);
        EXPECT_EQ(open_message(), "") << "told once";
        run.reset();

        // The next start finds a sound save: nothing to tell.
        run = start(dir.path(), c.lang);
        EXPECT_TRUE(run->stores().kept_aside().empty());
        EXPECT_EQ(open_message(), "");
    }
}
