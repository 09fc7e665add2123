// The game's sound manager and music chooser on the silent back-end: the options in the preferences and what
// they do to the volumes, effects by name, the music rules and the choice of track for each kind of map.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/content.h"
#include "engine/scene/describe_json.h"
#include "engine/scene/scene.h"
#include "engine/sound/audio_system.h"
#include "engine/sound/null_audio.h"
#include "engine/sound/ogg_info.h"
#include "engine/sound/wav_fixture.h"
#include "engine/sound/wav_info.h"
#include "engine/store/stores.h"
#include "game/audio/bgm_manager.h"
#include "game/audio/btSound.h"
#include "game/audio/sound_manager.h"
#include "game/core/skinSpeaker.h"
#include "game/core/util.h"
#include "game/data/storage.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/game_classes.h"
#include "support/test_support.h"

namespace {

using kolva::bgm_manager;
using kolva::dungeon;
using kolva::sound_manager;
using kolva::storage;

const std::vector<std::string> town{"Playful LOOP NO MELODY", "Tavern LOOP LIVELY", "Upbeat City LOOP"};
const std::vector<std::string> farm{"Jungle LOOP", "Lab LOOP", "Learning LOOP"};
const std::vector<std::string> arena{"Combat Drums 2 Loop", "Harp and Pizz LOOP", "Sea Battle LOOP"};

bool in(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

struct audio_test : ::testing::Test {
    kolva_test::temp_dir dir;
    kolva_test::temp_dir data;
    std::unique_ptr<engine::content_library> content;
    std::unique_ptr<engine::stores> stores;
    engine::stores* previous_stores = nullptr;
    engine::null_audio* device = nullptr;
    std::unique_ptr<engine::audio_system> out;
    engine::audio_system* previous_out = nullptr;
    std::unique_ptr<engine::scene> s;

    void SetUp() override {
        kolva::register_game_classes();
        for (const char* name : {"click", "hit1", "hit3", "coin1", "smith_hit"})
            kolva_test::write_wav(dir.path(), std::string("sound/") + name, 0.3);
        for (const auto* list : {&town, &farm, &arena})
            for (const std::string& t : *list) kolva_test::write_wav(dir.path(), "bgm/" + t, 1.0);
        std::ofstream(std::string(dir.path()) + "/sound.json") << R"({
          "name": "sound",
          "components": [
            { "type": "sound_manager",
              "ar_bgm": ["bgm/Playful LOOP NO MELODY", "bgm/Jungle LOOP"],
              "bgmVolume": 0.4, "bgmAudioGroup": "music", "autoStartBgm": true,
              "ar_sound": ["sound/click", "sound/hit1", "sound/hit3", "sound/coin1"], "audioGroup": "effects" },
            { "type": "bgm_manager" }
          ]
        })";
        content = std::make_unique<engine::content_library>(dir.path());
        stores = std::make_unique<engine::stores>(data.path());
        previous_stores = storage::attach(stores.get());
        auto backend = std::make_unique<engine::null_audio>();
        device = backend.get();
        out = std::make_unique<engine::audio_system>(std::move(backend));
        previous_out = engine::audio_system::attach(out.get());
        s = std::make_unique<engine::scene>(content.get());
    }
    void TearDown() override {
        s.reset();
        kolva::game::currentMapName.clear();
        engine::audio_system::attach(previous_out);
        storage::attach(previous_stores);
    }

    sound_manager& start() {
        engine::game_object& o = s->instantiate("sound");
        return *o.get_component<sound_manager>();
    }
    bgm_manager& chooser() { return *sound_manager::ar_instance[0]->get_component<bgm_manager>(); }
    // A map as the game controller makes it: its code is the current map name and its object's name.
    dungeon& map(const std::string& name, dungeon::en_type kind, int floor = 1) {
        kolva::game::currentMapName = name;
        dungeon& d = s->create(name).add_component<dungeon>();
        d.type = kind;
        d.floor = floor;
        return d;
    }
    std::string last_started() const {
        return device->history().empty() ? "" : device->history().back().file.stem().string();
    }
};

TEST_F(audio_test, start_up_registers_players_and_applies_the_options) {
    stores->preferences.set_int("option_bgm", 0);
    std::vector<std::string> heard; // the field's output before the manager takes it
    kolva::util::soundOutput = [&heard](const std::string& name) { heard.push_back(name); };
    sound_manager& m = start();
    EXPECT_EQ(sound_manager::ar_instance[0], &m);
    for (const char* name : {"click", "hit1", "hit3", "coin1"}) {
        ASSERT_TRUE(m.dic_speaker.contains(name)) << name;
        EXPECT_EQ(m.dic_speaker[name]->object().name(), std::string("speaker-") + name);
        EXPECT_EQ(m.dic_speaker[name]->object().parent(), &m.object());
        EXPECT_EQ(m.dic_sound[name], std::string("sound/") + name);
        EXPECT_EQ(m.dic_speaker[name]->group, "effects");
        EXPECT_FALSE(m.dic_speaker[name]->is_playing());
    }
    EXPECT_EQ(m.dic_bgm["Jungle LOOP"], "bgm/Jungle LOOP");
    // The start-up track plays at once, looping, in its group; the music option then replaced its volume.
    ASSERT_EQ(device->history().size(), 1u);
    EXPECT_EQ(last_started(), "Playful LOOP NO MELODY");
    EXPECT_TRUE(device->history()[0].loop);
    EXPECT_FLOAT_EQ(device->history()[0].volume, 0.4f);
    EXPECT_TRUE(m.bgmIsPlaying());
    EXPECT_FLOAT_EQ(m.bgm_speaker->volume, 0.0f);
    EXPECT_EQ(m.bgm_speaker->group, "music");
    EXPECT_FLOAT_EQ(device->master_volume(), 1.0f);

    s->find("sound")->destroy();
    s->advance(0.02);
    EXPECT_EQ(sound_manager::ar_instance[0], nullptr);
    EXPECT_EQ(device->playing_count(), 0);
    kolva::util::playSound("hit1"); // given back when the manager went
    EXPECT_EQ(heard, std::vector<std::string>{"hit1"});
    kolva::util::soundOutput = nullptr;
}

TEST_F(audio_test, options_round_trip_through_the_preferences) {
    struct row {
        std::int64_t stored; // -1: never written
        bool on;
    };
    for (const row r : {row{-1, true}, row{1, true}, row{0, false}, row{2, false}}) {
        stores->clear_all();
        if (r.stored >= 0) {
            stores->preferences.set_int("option_sound", r.stored);
            stores->preferences.set_int("option_bgm", r.stored);
        }
        EXPECT_EQ(sound_manager::option_sound(), r.on) << r.stored;
        EXPECT_EQ(sound_manager::option_bgm(), r.on) << r.stored;
    }
    stores->clear_all();
    sound_manager& m = start();
    // Sound off silences everything through the master volume, music included; music off only the music,
    // which keeps running and is heard again at once.
    sound_manager::soundOnOff();
    EXPECT_EQ(stores->preferences.get_int("option_sound", -1), 0);
    EXPECT_FLOAT_EQ(device->master_volume(), 0.0f);
    EXPECT_FLOAT_EQ(m.bgm_speaker->volume, 1.0f);
    sound_manager::soundOnOff();
    EXPECT_EQ(stores->preferences.get_int("option_sound", -1), 1);
    EXPECT_FLOAT_EQ(device->master_volume(), 1.0f);

    sound_manager::bgmOnOff();
    EXPECT_EQ(stores->preferences.get_int("option_bgm", -1), 0);
    EXPECT_FLOAT_EQ(device->volume_of(1), 0.0f);
    EXPECT_TRUE(m.bgmIsPlaying());
    sound_manager::bgmOnOff();
    EXPECT_EQ(stores->preferences.get_int("option_bgm", -1), 1);
    EXPECT_FLOAT_EQ(device->volume_of(1), 1.0f);
    EXPECT_EQ(device->history().size(), 1u); // never restarted
}

TEST_F(audio_test, bgm_switch_without_a_manager_does_nothing_but_keep_the_option) {
    sound_manager::bgmOnOff();
    EXPECT_EQ(stores->preferences.get_int("option_bgm", -1), 0);
    EXPECT_EQ(device->history().size(), 0u);
}

TEST_F(audio_test, effects_by_name) {
    sound_manager& m = start();
    kolva_test::log_capture log;
    for (int i = 0; i < 3; ++i) m.playOneShot("hit1");
    EXPECT_EQ(m.dic_speaker["hit1"]->one_shots_playing(), 3); // copies overlap
    m.play("click");
    m.i_play("click");
    EXPECT_EQ(device->playing_count(), 1 + 3 + 1); // music, three hits, one click (restarted)
    m.playSet("coin1", 0.5f, true);
    EXPECT_TRUE(device->history().back().loop);
    EXPECT_FLOAT_EQ(device->history().back().volume, 0.5f);
    m.playVolume("coin1", 0.25f);
    EXPECT_FALSE(device->history().back().loop);
    EXPECT_FLOAT_EQ(device->history().back().volume, 0.25f);
    m.playLoop("coin1", true);
    EXPECT_TRUE(device->history().back().loop);
    EXPECT_FLOAT_EQ(device->history().back().volume, 1.0f);
    m.setVolume("coin1", 0.1f);
    EXPECT_FLOAT_EQ(m.dic_speaker["coin1"]->volume, 0.1f);
    m.stop("coin1");
    EXPECT_FALSE(m.dic_speaker["coin1"]->is_playing());

    // The field's sounds, the buttons and the models reach the same output.
    const std::size_t before = device->history().size();
    kolva::util::playSound("hit3");
    engine::game_object& bt = s->create("bt");
    auto& button = bt.add_component<engine::button>();
    bt.add_component<kolva::btSound>();
    button.click();
    auto& smith = s->create("smith").add_component<kolva::skinSpeaker>();
    smith.clip = "sound/smith_hit";
    smith.play();
    ASSERT_EQ(device->history().size(), before + 3);
    EXPECT_EQ(device->history()[before].file.stem(), "hit3");
    EXPECT_EQ(device->history()[before + 1].file.stem(), "click");
    EXPECT_EQ(device->history()[before + 2].file.stem(), "smith_hit");

    // A name without a clip is said once and plays nothing.
    for (int i = 0; i < 3; ++i) {
        m.playOneShot("nope");
        m.play("nope");
    }
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("\"nope\""));
    EXPECT_EQ(device->history().size(), before + 3);
}

TEST_F(audio_test, play_bgm_rules) {
    sound_manager& m = start();
    m.playBgm("Playful LOOP NO MELODY", false); // already playing: not restarted, still looping
    EXPECT_EQ(device->history().size(), 1u);
    EXPECT_EQ(m.currentBgm, "");

    m.playBgm("Lab LOOP", false);
    EXPECT_EQ(m.currentBgm, "Lab LOOP");
    EXPECT_EQ(last_started(), "Lab LOOP");
    EXPECT_FALSE(device->history().back().loop);
    EXPECT_EQ(device->playing_count(), 2); // the old track fades out under the new one
    m.playBgm("", true);                   // no name: the current clip again
    EXPECT_EQ(last_started(), "Lab LOOP");
    EXPECT_EQ(device->history().size(), 3u);

    m.stopBgm();
    EXPECT_EQ(m.currentBgm, "");
    EXPECT_FALSE(m.bgmIsPlaying());
    m.playBgm();
    EXPECT_TRUE(m.bgmIsPlaying());

    kolva_test::log_capture log;
    m.playBgm("No Such Track", false); // nothing sounds, said once
    m.playBgm("No Such Track", false);
    EXPECT_FALSE(m.bgmIsPlaying());
    EXPECT_EQ(m.currentBgm, "No Such Track");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("bgm/No Such Track"));
}

TEST_F(audio_test, music_choice_for_each_situation) {
    enum kind { none, lobby, lobby_name_only, farm_kind, pk, lobby_kind_elsewhere };
    struct row {
        const char* what;
        kind map;
        int floor;
        const char* before; // the track playing or ended before the check ("" for none)
        bool ended;
        const char* farmNameBefore;
        const char* expect;                     // the track after the check; "" for silence
        const std::vector<std::string>* any_of; // a random pick of this list instead
        const char* farmNameAfter;
        bool restarted; // a new start was made
    };
    const row rows[] = {
        {"town track plays on", lobby, 1, "Tavern LOOP LIVELY", false, "", "Tavern LOOP LIVELY", nullptr, "",
         false},
        {"town: after the last, the first", lobby, 1, "Upbeat City LOOP", true, "", "Playful LOOP NO MELODY",
         nullptr, "", true},
        {"town: the next", lobby, 1, "Playful LOOP NO MELODY", true, "", "Tavern LOOP LIVELY", nullptr, "", true},
        {"town from a farm", lobby, 1, "Lab LOOP", false, "dungeon3_2", "", &town, "", true},
        {"town from silence", lobby, 1, "", false, "", "", &town, "", true},
        {"town by its name before its map is made", lobby_name_only, 1, "Lab LOOP", false, "", "", &town, "",
         true},
        {"farm entered with a farm track", farm_kind, 1, "Jungle LOOP", false, "", "Lab LOOP", nullptr,
         "dungeon3_1", true},
        {"farm floor goes on", farm_kind, 1, "Lab LOOP", false, "dungeon3_1", "Lab LOOP", nullptr, "dungeon3_1",
         false},
        {"farm: a new floor starts the next", farm_kind, 2, "Lab LOOP", false, "dungeon3_1", "Learning LOOP",
         nullptr, "dungeon3_2", true},
        {"farm: after the last, the first", farm_kind, 2, "Learning LOOP", true, "dungeon3_2", "Jungle LOOP",
         nullptr, "dungeon3_2", true},
        {"farm from the town", farm_kind, 3, "Tavern LOOP LIVELY", false, "", "", &farm, "dungeon3_3", true},
        {"arena: after the last, the first", pk, 1, "Sea Battle LOOP", true, "dungeon3_1", "Combat Drums 2 Loop",
         nullptr, "", true},
        {"arena track plays on", pk, 1, "Harp and Pizz LOOP", false, "", "Harp and Pizz LOOP", nullptr, "", false},
        {"arena from a farm", pk, 1, "Jungle LOOP", false, "", "", &arena, "", true},
        {"another kind of map stops the music", lobby_kind_elsewhere, 1, "Tavern LOOP LIVELY", false, "", "",
         nullptr, "", false},
        {"no map stops the music", none, 1, "Lab LOOP", false, "dungeon3_1", "", nullptr, "dungeon3_1", false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        s = std::make_unique<engine::scene>(content.get());
        sound_manager& m = start();
        m.stopBgm();
        if (*r.before) m.playBgm(r.before, false);
        if (r.ended) device->advance(5);
        bgm_manager& b = chooser();
        b.farmName = r.farmNameBefore;
        switch (r.map) {
        case lobby:
            map("lobby", dungeon::en_type::lobby);
            break;
        case farm_kind:
            map("dungeon3", dungeon::en_type::farm, r.floor);
            break;
        case pk:
            map("arena4", dungeon::en_type::pk);
            break;
        case lobby_kind_elsewhere:
            map("intro", dungeon::en_type::lobby);
            break;
        case lobby_name_only:
            kolva::game::currentMapName = "lobby";
            break;
        case none:
            kolva::game::currentMapName.clear();
            break;
        }
        const std::size_t starts = device->history().size();
        b.checkBgm();
        if (r.any_of) {
            EXPECT_TRUE(in(*r.any_of, m.currentBgm)) << m.currentBgm;
        } else {
            EXPECT_EQ(m.currentBgm, r.expect);
        }
        const bool silent = !*r.expect && !r.any_of;
        EXPECT_EQ(m.bgmIsPlaying(), !silent);
        EXPECT_EQ(b.farmName, r.farmNameAfter);
        EXPECT_EQ(device->history().size() > starts, r.restarted);
        if (device->history().size() > starts) {
            EXPECT_FALSE(device->history().back().loop);
            EXPECT_EQ(last_started(), m.currentBgm);
        }
    }
}

TEST_F(audio_test, the_next_track_follows_within_a_tenth_of_a_second_even_when_paused) {
    map("lobby", dungeon::en_type::lobby);
    sound_manager& m = start();
    s->advance(0.02); // the chooser's first check: a town track
    ASSERT_TRUE(in(town, m.currentBgm));
    m.playBgm("Upbeat City LOOP", false);
    s->clock().time_scale = 0; // the game paused: the music still moves on
    device->advance(5);
    ASSERT_FALSE(m.bgmIsPlaying());
    for (int frame = 0; frame < 5 && !m.bgmIsPlaying(); ++frame) s->advance(0.02);
    EXPECT_EQ(m.currentBgm, "Playful LOOP NO MELODY");
    EXPECT_TRUE(m.bgmIsPlaying());
}

} // namespace

namespace {

// The shipped game scene's sound manager names every sound the game plays, and each file is there in the
// format the game ships: mono 16-bit 22050 Hz, short effects and music loops of a few seconds.
TEST(shipped_sounds, every_named_sound_and_track_is_there_in_the_shipped_format) {
    engine::content_library content(KOLVA_CONTENT);
    const auto& scene = content.json("scene/game").root;
    std::vector<std::string> effects, music;
    for (const auto& o : scene["objects"])
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c["type"] == "sound_manager") {
                effects = c["ar_sound"].get<std::vector<std::string>>();
                music = c["ar_bgm"].get<std::vector<std::string>>();
            }
    const auto has = [](const std::vector<std::string>& list, const std::string& path) {
        return std::find(list.begin(), list.end(), path) != list.end();
    };
    for (const char* name : {"click", "hit1", "hit2", "hit3", "coin1", "coin2", "coin3", "getXp", "loot", "lvUp",
                             "male0_death0", "male0_death1", "male0_death2", "female0_death0", "female0_death1",
                             "female0_death2", "chick_squeak", "smith_hit"})
        EXPECT_TRUE(has(effects, std::string("sound/") + name)) << name;
    const bgm_manager lists;
    for (const auto* list : {&lists.ar_lobbyBgm, &lists.ar_farmBgm, &lists.ar_pkBgm})
        for (const std::string& track : *list) EXPECT_TRUE(has(music, "bgm/" + track)) << track;

    const auto bytes_of = [&content](const std::string& path, const char* extension) {
        std::ifstream in(content.file_of(path, extension), std::ios::binary);
        EXPECT_TRUE(in) << path << extension;
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    // Effects: short mono WAV at the device's rate (the mixer pans them).
    for (const std::string& p : effects) {
        const std::string bytes = bytes_of(p, ".wav");
        const auto info = engine::read_wav_info(std::as_bytes(std::span(bytes.data(), bytes.size())));
        ASSERT_TRUE(info) << p;
        EXPECT_EQ(info->channels, 1) << p;
        EXPECT_EQ(info->sample_rate, 44100) << p;
        EXPECT_EQ(info->bits_per_sample, 16) << p;
        EXPECT_GE(info->seconds(), 0.03) << p;
        EXPECT_LE(info->seconds(), 1.5) << p;
    }
    // Music: stereo Ogg Vorbis tracks of a minute and a half to three minutes.
    for (const std::string& p : music) {
        EXPECT_FALSE(content.exists(p, ".wav")) << p;
        const std::string bytes = bytes_of(p, ".ogg");
        const auto info = engine::read_ogg_info(std::as_bytes(std::span(bytes.data(), bytes.size())));
        ASSERT_TRUE(info) << p;
        EXPECT_EQ(info->channels, 2) << p;
        EXPECT_EQ(info->sample_rate, 44100) << p;
        EXPECT_GE(info->seconds(), 90) << p;
        EXPECT_LE(info->seconds(), 180) << p;
    }
}

// ---- variation, panning and cross-fades ----

struct voiced {
    float pitch;
    float volume;
    bool operator==(const voiced&) const = default;
};

TEST_F(audio_test, varied_effects_change_pitch_and_volume_from_a_stream_of_the_run_seed) {
    const auto run = [this](std::uint64_t seed, const char* name, std::uint64_t* game_draw) {
        s = std::make_unique<engine::scene>(content.get());
        engine::shared_random().reseed(seed);
        sound_manager& m = start();
        std::vector<voiced> out;
        for (int i = 0; i < 60; ++i) {
            m.playOneShot(name);
            const engine::voice_id v = device->last_started_voice();
            out.push_back({device->pitch_of(device->clip_of(v)), device->volume_of(v)});
            device->advance(0.5); // one hit after another, each played out
        }
        if (game_draw) *game_draw = engine::shared_random().next_u64();
        return out;
    };
    std::uint64_t after_sounds = 0;
    const std::vector<voiced> hits = run(7, "hit1", &after_sounds);
    std::vector<float> pitches, volumes;
    for (const voiced& v : hits) {
        EXPECT_GE(v.pitch, 0.955f);
        EXPECT_LE(v.pitch, 1.045f);
        EXPECT_GE(v.volume, 0.92f - 1e-5f);
        EXPECT_LE(v.volume, 1.0f);
        pitches.push_back(v.pitch);
        volumes.push_back(v.volume);
    }
    std::sort(pitches.begin(), pitches.end());
    std::sort(volumes.begin(), volumes.end());
    EXPECT_GE(std::unique(pitches.begin(), pitches.end()) - pitches.begin(), 8); // not one sample sixty times
    EXPECT_GE(std::unique(volumes.begin(), volumes.end()) - volumes.begin(), 8);
    EXPECT_LE(pitches.front(), 0.98f);
    EXPECT_GE(pitches.back(), 1.02f);
    // Pitches come in steps of half a per cent: a few resampled copies, made once, serve every hit.
    EXPECT_LE(out->clips_loaded(), 4 + 17);

    // The same seed sounds the same; another seed differently; and the game's own draws never move.
    std::uint64_t after_silence = 0;
    EXPECT_EQ(run(7, "hit1", nullptr), hits);
    EXPECT_NE(run(8, "hit1", nullptr), hits);
    s = std::make_unique<engine::scene>(content.get());
    engine::shared_random().reseed(7);
    start();
    after_silence = engine::shared_random().next_u64();
    EXPECT_EQ(after_sounds, after_silence);

    // Effects outside the varied list play as they are.
    for (const voiced& v : run(7, "click", nullptr)) EXPECT_EQ(v, (voiced{1.0f, 1.0f}));
}

TEST_F(audio_test, a_burst_of_one_effect_sounds_a_few_copies_at_once) {
    sound_manager& m = start();
    ASSERT_EQ(device->playing_count(), 1); // the start-up track, looping
    for (int i = 0; i < 10; ++i) m.playOneShot("coin1");
    EXPECT_EQ(device->playing_count(), 1 + m.maxOverlap); // the rest of the burst is not started
    m.playOneShot("hit1");                                // other effects never wait for it
    EXPECT_EQ(device->playing_count(), 2 + m.maxOverlap);
    device->advance(1);
    m.playOneShot("coin1"); // once they played out, the next one sounds
    EXPECT_EQ(device->playing_count(), 2);
}

TEST_F(audio_test, field_sounds_pan_by_their_place_on_screen_and_are_not_heard_far_away) {
    sound_manager& m = start();
    engine::game_object& hero = s->create("hero"); // the listener when there is no camera rig
    hero.set_position({2, 1, 0});
    kolva::game::playerHero = &hero;
    struct row {
        engine::vec2 at;
        float pan;
        float volume; // 0: not played
    };
    const row rows[] = {
        {{2, 1}, 0, 1},                           // under the camera
        {{10.4f, 1}, 0.7f, 1 - 0.5f * 0.275625f}, // at the right edge of the screen: 8.4 units off
        {{-2.2f, 1}, -0.35f, 1 - 0.5f * 0.0689063f},
        {{2, 13}, 0, 1 - 0.5f * 0.5625f}, // straight up: the middle, softer
        {{30, 1}, 0, 0},                  // beyond hearing
    };
    for (const row& r : rows) {
        device->advance(1); // the last click played out
        const engine::voice_id before = device->last_started_voice();
        m.playOneShotAt("click", r.at);
        const engine::voice_id v = device->last_started_voice();
        if (r.volume == 0) {
            EXPECT_EQ(v, before) << r.at.x;
            continue;
        }
        ASSERT_NE(v, before) << r.at.x;
        EXPECT_NEAR(device->pan_of(v), r.pan, 1e-4f) << r.at.x;
        EXPECT_NEAR(device->volume_of(v), r.volume, 1e-4f) << r.at.x;
    }
    // The field's sounds arrive with their place: as given, or from where a blow lands.
    device->advance(1);
    kolva::util::playSound("click", {10.4f, 1});
    EXPECT_NEAR(device->pan_of(device->last_started_voice()), 0.7f, 1e-4f);
    {
        const kolva::util::sound_origin origin({-6.4f, 1});
        kolva::util::playSound("click");
        EXPECT_NEAR(device->pan_of(device->last_started_voice()), -0.7f, 1e-4f);
    }
    kolva::util::playSound("click"); // a sound of no place: in the middle
    EXPECT_EQ(device->pan_of(device->last_started_voice()), 0.0f);
    kolva::game::playerHero = nullptr;
}

TEST_F(audio_test, a_new_track_cross_fades_from_the_one_playing_and_lets_it_go) {
    sound_manager& m = start(); // "Playful LOOP NO MELODY" plays at once
    const engine::voice_id old_voice = device->last_started_voice();
    const engine::clip_id old_clip = device->clip_of(old_voice);
    ASSERT_NE(old_clip, engine::no_clip);
    m.playBgm("Jungle LOOP", false);
    const engine::voice_id new_voice = device->last_started_voice();
    ASSERT_NE(new_voice, old_voice);
    EXPECT_EQ(m.currentBgm, "Jungle LOOP");
    EXPECT_EQ(last_started(), "Jungle LOOP");
    EXPECT_EQ(m.bgm_speaker->fading_out(), 1);
    EXPECT_FLOAT_EQ(device->volume_of(new_voice), 0.0f);
    EXPECT_FLOAT_EQ(device->volume_of(old_voice), 1.0f);

    m.bgm_speaker->advance_fades(m.bgmCrossFade / 2); // half way: equal power from both
    EXPECT_NEAR(device->volume_of(old_voice), 0.7071f, 1e-3f);
    EXPECT_NEAR(device->volume_of(new_voice), 0.7071f, 1e-3f);
    m.playBgm("Jungle LOOP", false); // the track playing is not started again
    EXPECT_EQ(device->last_started_voice(), new_voice);

    m.bgm_speaker->advance_fades(m.bgmCrossFade / 2 + 0.01);
    EXPECT_FALSE(device->playing(old_voice));
    EXPECT_FALSE(device->loaded(old_clip)); // a track that no longer sounds is let go
    EXPECT_FLOAT_EQ(device->volume_of(new_voice), 1.0f);
    EXPECT_EQ(m.bgm_speaker->fading_out(), 0);

    const engine::clip_id jungle = device->clip_of(new_voice);
    m.stopBgm();
    EXPECT_EQ(device->playing_count(), 0);
    EXPECT_FALSE(device->loaded(jungle));
    m.playBgm("Jungle LOOP", false); // loaded again when wanted again
    EXPECT_TRUE(m.bgmIsPlaying());
    EXPECT_EQ(last_started(), "Jungle LOOP");
}

TEST_F(audio_test, the_next_town_track_takes_over_before_the_last_one_ends) {
    for (const std::string& t : town) kolva_test::write_wav(dir.path(), "bgm/" + t, 8.0);
    kolva::game::currentMapName = "lobby";
    sound_manager& m = start();
    m.stopBgm(); // not the start-up track, which the chooser would leave playing without naming it
    s->advance(0.02);
    const std::string first = m.currentBgm;
    ASSERT_TRUE(in(town, first));
    const std::size_t i = static_cast<std::size_t>(std::find(town.begin(), town.end(), first) - town.begin());
    const std::string next = town[(i + 1) % town.size()];
    double t = 0.02;
    while (m.currentBgm == first && t < 9) {
        s->advance(0.05);
        device->advance(0.05);
        t += 0.05;
    }
    EXPECT_EQ(m.currentBgm, next);
    EXPECT_GE(t, 8.0 - m.bgmCrossFade - 0.2); // in its last cross-fade, not before
    EXPECT_LE(t, 8.0 - m.bgmCrossFade + 0.2);
    EXPECT_EQ(m.bgm_speaker->fading_out(), 1);     // the old track is still heard, going down
    for (int k = 0; k < 40; ++k) s->advance(0.05); // the scene's frames carry the fade to its end
    EXPECT_EQ(m.bgm_speaker->fading_out(), 0);
    EXPECT_TRUE(m.bgmIsPlaying());
}

} // namespace
