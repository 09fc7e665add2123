#include <gtest/gtest.h>

#include "engine/device/wall_clock.h"

#include <filesystem>
#include <fstream>

#include "engine/store/stores.h"
#include "engine/view/focus_pause.h"
#include "game/data/DataBase.h"
#include "game/run/game_run.h"
#include "game/run/replay.h"
#include "game/run/replay_run.h"
#include "game/run/run_commands.h"
#include "game/run/run_settings.h"
#include "support/test_support.h"

using namespace kolva;
namespace fs = std::filesystem;

namespace {

// A fight recorded in the window (dungeon 1, seed 11, a minute of walking and spinning with the keys and a
// mouse drag) and the state hash it must end in. A change that alters the simulation moves this hash: pin
// the new one on purpose, saying in the commit what changed the game.
constexpr const char* golden_replay = KOLVA_FIXTURES "/replay/fight.kolvarep";
constexpr const char* golden_hash = "c015750e081a772d";

replay_frame keys_frame(std::uint32_t us, std::initializer_list<std::pair<const char*, bool>> keys) {
    replay_frame f;
    f.elapsed_us = us;
    for (const auto& [name, down] : keys) f.events.keys.push_back({name, down, false});
    return f;
}

// A replay of every kind of event and value, to check that what is written reads back the same.
replay every_kind() {
    replay r;
    r.version = "9.9";
    r.content_hash = 0xfedcba9876543210ULL;
    r.seed = 123456789;
    r.map = "arena3";
    r.floor = 2;
    r.autoplay = true;
    r.window_size = {1080, 1920};
    const auto value = [](bool preference, const char* key, engine::value_type type) {
        replay_value v;
        v.preference = preference;
        v.key = key;
        v.type = type;
        return v;
    };
    replay_value gold = value(false, "gold", engine::value_type::whole);
    gold.whole = -42;
    r.save.push_back(gold);
    replay_value real = value(true, "volume", engine::value_type::real);
    real.real = 0.1;
    r.save.push_back(real);
    replay_value list = value(false, "ar_equip", engine::value_type::text_list);
    list.list = {"a", "", "日本語"};
    r.save.push_back(list);
    replay_value rec = value(false, "item_x", engine::value_type::record);
    rec.fields = {{"lv", std::int64_t{3}}, {"f", 2.5}, {"b", true}, {"s", std::string("x,y")}};
    r.save.push_back(rec);
    replay_value flag = value(true, "sound", engine::value_type::boolean);
    flag.boolean = true;
    r.save.push_back(flag);
    replay_value name = value(false, "name", engine::value_type::text);
    name.text = "Ünïcode";
    r.save.push_back(name);

    r.frames.push_back({16667, false, true, {}});
    r.frames.push_back(keys_frame(16000, {{"D", true}, {"Space", true}, {"Space", false}}));
    replay_frame f;
    f.elapsed_us = 0;
    f.focus_changed = true;
    f.focused = false;
    f.events.resized = true;
    f.events.size = {300, 200};
    f.events.pointer.push_back({engine::pointer_action::down, {10.5f, -3.25f}, 1, false, 0});
    f.events.pointer.push_back({engine::pointer_action::move, {11, 4}, 0, true, -7});
    f.events.pointer.push_back({engine::pointer_action::up, {12, 5}, 3, true, 1LL << 40});
    f.events.text = "é";
    f.events.wheel = -1.5f;
    f.events.pad.push_back({engine::pad_event::kind::connected});
    f.events.pad.push_back({engine::pad_event::kind::button_down, engine::pad_button::left_shoulder});
    engine::pad_event axis{engine::pad_event::kind::axis};
    axis.axis = engine::pad_axis::left_y;
    axis.value = -0.75f;
    f.events.pad.push_back(axis);
    f.events.pad.push_back({engine::pad_event::kind::disconnected});
    r.frames.push_back(f);
    r.final_hash = "0123456789abcdef";
    r.scene = "splash";
    r.ads = "sandbox";
    r.ad_fail_loads = true;
    r.wall_start = 639338563707000345;
    return r;
}

void expect_same(const replay& a, const replay& b) {
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.content_hash, b.content_hash);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.map, b.map);
    EXPECT_EQ(a.floor, b.floor);
    EXPECT_EQ(a.autoplay, b.autoplay);
    EXPECT_EQ(a.window_size.x, b.window_size.x);
    EXPECT_EQ(a.window_size.y, b.window_size.y);
    EXPECT_EQ(a.scene, b.scene);
    EXPECT_EQ(a.ads, b.ads);
    EXPECT_EQ(a.ad_fail_loads, b.ad_fail_loads);
    EXPECT_EQ(a.wall_start, b.wall_start);
    ASSERT_EQ(a.save.size(), b.save.size());
    for (std::size_t i = 0; i < a.save.size(); ++i) {
        SCOPED_TRACE(a.save[i].key);
        EXPECT_EQ(a.save[i].preference, b.save[i].preference);
        EXPECT_EQ(a.save[i].key, b.save[i].key);
        EXPECT_EQ(a.save[i].type, b.save[i].type);
        EXPECT_EQ(a.save[i].whole, b.save[i].whole);
        EXPECT_EQ(a.save[i].real, b.save[i].real);
        EXPECT_EQ(a.save[i].boolean, b.save[i].boolean);
        EXPECT_EQ(a.save[i].text, b.save[i].text);
        EXPECT_EQ(a.save[i].list, b.save[i].list);
        EXPECT_EQ(a.save[i].fields, b.save[i].fields);
    }
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (std::size_t i = 0; i < a.frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const auto &x = a.frames[i], &y = b.frames[i];
        EXPECT_EQ(x.elapsed_us, y.elapsed_us);
        EXPECT_EQ(x.focus_changed, y.focus_changed);
        EXPECT_EQ(x.focused, y.focused);
        EXPECT_EQ(x.events.resized, y.events.resized);
        EXPECT_EQ(x.events.size.x, y.events.size.x);
        EXPECT_EQ(x.events.size.y, y.events.size.y);
        ASSERT_EQ(x.events.keys.size(), y.events.keys.size());
        for (std::size_t k = 0; k < x.events.keys.size(); ++k) {
            EXPECT_EQ(x.events.keys[k].name, y.events.keys[k].name);
            EXPECT_EQ(x.events.keys[k].down, y.events.keys[k].down);
        }
        ASSERT_EQ(x.events.pointer.size(), y.events.pointer.size());
        for (std::size_t p = 0; p < x.events.pointer.size(); ++p) {
            const auto &u = x.events.pointer[p], &v = y.events.pointer[p];
            EXPECT_EQ(u.action, v.action);
            EXPECT_EQ(u.position.x, v.position.x);
            EXPECT_EQ(u.position.y, v.position.y);
            EXPECT_EQ(u.button, v.button);
            EXPECT_EQ(u.touch, v.touch);
            EXPECT_EQ(u.finger, v.finger);
        }
        EXPECT_EQ(x.events.text, y.events.text);
        EXPECT_EQ(x.events.wheel, y.events.wheel);
        ASSERT_EQ(x.events.pad.size(), y.events.pad.size());
        for (std::size_t p = 0; p < x.events.pad.size(); ++p) {
            EXPECT_EQ(x.events.pad[p].what, y.events.pad[p].what);
            EXPECT_EQ(x.events.pad[p].button, y.events.pad[p].button);
            EXPECT_EQ(x.events.pad[p].axis, y.events.pad[p].axis);
            EXPECT_EQ(x.events.pad[p].value, y.events.pad[p].value);
        }
    }
    EXPECT_EQ(a.final_hash, b.final_hash);
}

std::string error_of(const std::string& bytes) {
    try {
        decode_replay(bytes, "r.kolvarep");
    } catch (const replay_error& e) {
        return e.what();
    }
    return "";
}

// The settings of a run in the window on the shipped content, the ad services as the content's settings say.
run_settings window_settings(std::uint64_t seed) {
    run_settings o;
    o.content_dir = KOLVA_CONTENT;
    o.windowed = true;
    o.seed = seed;
    o.ads = "";
    return o;
}

// The settings of a headless replay of file on the shipped content, its summary printed as JSON.
run_settings replay_settings(const std::string& file) {
    run_settings o;
    o.content_dir = KOLVA_CONTENT;
    o.replay_file = file;
    o.json = true;
    return o;
}

// Plays frames as the window does (the same steps, the same options), from a save holding `gold`, and
// records them; returns the file's bytes.
std::string record_run(const std::vector<replay_frame>& frames, std::int64_t gold) {
    run_settings o = window_settings(3);
    o.map = "dungeon1";
    kolva_test::temp_dir data;
    o.data_dir = data.path();
    std::optional<replay_recorder> rec;
    game_run run(o, nullptr, false, [&](engine::stores& s) {
        s.data.set_int("gold", gold);
        // A window run with a save that has been through the first-run screens.
        s.data.set_int("startSettingStep", 2);
        replay header;
        header.version = game_version();
        header.content_hash = content_hash(KOLVA_CONTENT);
        header.seed = 3;
        header.map = o.map;
        header.save = snapshot_stores(s);
        rec.emplace(header);
    });
    start_window_run(run, o, {540, 960});
    engine::focus_pause pause;
    for (const replay_frame& f : frames) {
        play_frame(run, pause, f, nullptr);
        rec->add(f);
    }
    return rec->finish(run.state_hash());
}

} // namespace

TEST(replay, every_kind_of_event_and_saved_value_reads_back_as_written) {
    const replay r = every_kind();
    expect_same(decode_replay(encode_replay(r), "r"), r);
    // A frame without events takes four bytes: an hour at 60 frames a second stays under a megabyte.
    replay quiet;
    quiet.frames.assign(1000, replay_frame{16667, false, true, {}});
    replay none;
    EXPECT_LE(encode_replay(quiet).size() - encode_replay(none).size(), 4 * 1000u + 1);
}

TEST(replay, a_damaged_or_foreign_file_is_refused_with_its_reason) {
    const std::string good = encode_replay(every_kind());
    EXPECT_NE(error_of("PNG\x0d\x0a junk").find("not a replay"), std::string::npos);
    // Cut anywhere: refused, never read as a shorter run.
    for (std::size_t cut : {std::size_t{8}, std::size_t{9}, good.size() / 2, good.size() - 9, good.size() - 1}) {
        SCOPED_TRACE(cut);
        const std::string e = error_of(good.substr(0, cut));
        EXPECT_TRUE(e.find("truncated") != std::string::npos || e.find("damaged") != std::string::npos) << e;
        EXPECT_NE(e.find("r.kolvarep"), std::string::npos) << e;
    }
    // A byte changed in the middle: the checksum does not match.
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x20;
    EXPECT_NE(error_of(flipped).find("checksum"), std::string::npos);
    // Another format number is named as such.
    std::string other = good;
    other[8] = 7;
    EXPECT_NE(error_of(other).find("format 7"), std::string::npos);

    // Played from its file: refused with the reason, nothing played.
    kolva_test::temp_dir dir;
    const fs::path file = fs::path(dir.path()) / "cut.kolvarep";
    write_replay_bytes(file, good.substr(0, good.size() - 3));
    try {
        run_replay(replay_settings(file.string()), nullptr);
        ADD_FAILURE() << "a damaged replay was played";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("cut.kolvarep: the checksum does not match"), std::string::npos)
            << e.what();
    }
}

TEST(replay, a_run_replays_headless_to_its_recorded_state_from_its_own_save) {
    // Walk right with a spin on the way, then up; the recording starts from a save with 777 gold.
    std::vector<replay_frame> frames;
    frames.push_back(keys_frame(16667, {{"D", true}}));
    for (int i = 0; i < 90; ++i) frames.push_back({i % 3 ? 16667u : 16666u, false, true, {}});
    frames.push_back(keys_frame(17000, {{"Space", true}, {"Space", false}, {"D", false}, {"W", true}}));
    for (int i = 0; i < 60; ++i) frames.push_back({16667, false, true, {}});
    const std::string bytes = record_run(frames, 777);
    const replay recorded = decode_replay(bytes, "run");

    kolva_test::temp_dir dir;
    const fs::path file = fs::path(dir.path()) / "run.kolvarep";
    write_replay_bytes(file, bytes);
    testing::internal::CaptureStdout();
    const int status = run_replay(replay_settings(file.string()), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0) << out;
    const auto summary = nlohmann::json::parse(out);
    EXPECT_EQ(summary["state_hash"], recorded.final_hash);
    EXPECT_EQ(summary["gold"], 777); // the replay's own save, not a fresh one
    EXPECT_EQ(summary["map"], "dungeon1");
}

TEST(replay, a_run_from_the_intro_with_the_sandbox_services_replays_to_its_state) {
    // Twelve seconds from the intro: the town, the ads loading, the offerwall's first placement shown over
    // it (holding the game); the wall clock is the run's own, started where the header says.
    run_settings o = window_settings(5);
    o.scene = "splash";
    o.wall_start = engine::ticks_of_utc(2026, 12, 26, 12);
    kolva_test::temp_dir data;
    o.data_dir = data.path();
    std::optional<replay_recorder> rec;
    std::string bytes;
    {
        game_run run(o, nullptr, false, [&](engine::stores& s) {
            s.data.set_int("startSettingStep", 2);
            replay header;
            header.version = game_version();
            header.content_hash = content_hash(KOLVA_CONTENT);
            header.seed = 5;
            header.scene = o.scene;
            header.wall_start = o.wall_start;
            header.save = snapshot_stores(s);
            rec.emplace(header);
        });
        start_window_run(run, o, {540, 960});
        engine::focus_pause pause;
        for (int i = 0; i < 720; ++i) {
            const replay_frame f{16667, false, true, {}};
            play_frame(run, pause, f, nullptr);
            rec->add(f);
        }
        EXPECT_NE(run.world().find("testAd"), nullptr) << "the offerwall's placement is on screen";
        EXPECT_EQ(run.world().scene_name(), "game");
        bytes = rec->finish(run.state_hash());
    } // the recorded run ends before the replay starts, as in two launches
    kolva_test::temp_dir dir;
    const fs::path file = fs::path(dir.path()) / "intro.kolvarep";
    write_replay_bytes(file, bytes);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = run_replay(replay_settings(file.string()), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(nlohmann::json::parse(out)["state_hash"], decode_replay(bytes, "intro").final_hash);
}

TEST(replay, a_replay_of_other_content_or_version_is_refused_unless_forced) {
    replay r;
    r.version = game_version();
    r.content_hash = 1;
    EXPECT_FALSE(replay_fits(r, KOLVA_CONTENT, false));
    EXPECT_TRUE(replay_fits(r, KOLVA_CONTENT, true));
    r.content_hash = content_hash(KOLVA_CONTENT);
    EXPECT_TRUE(replay_fits(r, KOLVA_CONTENT, false));
    r.version = "0.0-other";
    EXPECT_FALSE(replay_fits(r, KOLVA_CONTENT, false));
}

TEST(replay, the_golden_fight_reproduces_its_pinned_hash) {
    const replay r = read_replay(golden_replay);
    EXPECT_EQ(r.final_hash, golden_hash); // what the window's run ended in
    run_settings o = replay_settings(golden_replay);
    o.force = true;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = run_replay(o, nullptr);
    const auto summary = nlohmann::json::parse(testing::internal::GetCapturedStdout());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(summary["state_hash"], golden_hash)
        << "the simulation changed: if on purpose, record the fight again or pin the new hash";
    EXPECT_EQ(status, 0);
    EXPECT_GT(summary["kills"].get<int>(), 0); // a real fight of about a minute
    EXPECT_GT(summary["seconds"].get<double>(), 50);
}

TEST(replay, the_folder_keeps_the_newest_twenty) {
    kolva_test::temp_dir dir;
    const fs::path folder = replay_folder(dir.path());
    for (int i = 10; i < 33; ++i) std::ofstream(folder / ("run-20260101-0000" + std::to_string(i) + ".kolvarep"));
    std::ofstream(folder / "mine.kolvarep"); // one named by --record elsewhere is not the folder's to prune
    prune_replays(folder);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    ASSERT_EQ(left.size(), 21u);
    EXPECT_EQ(left.front(), "mine.kolvarep");
    EXPECT_EQ(left[1], "run-20260101-000013.kolvarep");
    EXPECT_EQ(left.back(), "run-20260101-000032.kolvarep");
    EXPECT_NE(next_replay_file(folder), folder / left.back());
}
