// The sound layer on the silent back-end: WAV headers, clips by content path (a missing one said once),
// players that restart, overlap one-shots, stop, end and follow their volume, group and master volumes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>

#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "engine/sound/audio_source.h"
#include "engine/sound/audio_system.h"
#include "engine/sound/null_audio.h"
#include "engine/sound/ogg_info.h"
#include "engine/sound/sdl_audio.h"
#include "engine/sound/wav_info.h"
#include "support/test_support.h"
#include "wav_fixture.h"

using namespace engine;
using kolva_test::wav_bytes;

namespace {

// Views the string's bytes in place without a copy, so the string has to live through the call. An
// empty result means the header was refused, with the reason in why if one was passed.
std::optional<wav_info> info_of(const std::string& bytes, std::string* why = nullptr) {
    return read_wav_info(std::as_bytes(std::span(bytes.data(), bytes.size())), why);
}

TEST(wav_info_test, lengths_of_good_headers) {
    struct row {
        int rate, channels, bits;
        std::uint32_t frames;
        std::int64_t claimed;
        double seconds;
    };
    // Seconds are frames divided by rate: 11025 / 44100 = 0.25. A claimed size of -1 writes the
    // true one. The last row claims 1 << 30 bytes but holds 2205 * 2 = 4410, so its length comes
    // from the 4410: 2205 / 22050 = 0.1.
    const row rows[] = {
        {22050, 1, 16, 22050, -1, 1.0},
        {44100, 2, 16, 11025, -1, 0.25},
        {8000, 1, 8, 4000, -1, 0.5},
        {22050, 1, 16, 2205, 1 << 30, 0.1}, // a data chunk claiming more than the file holds: what is there
    };
    for (const row& r : rows) {
        const auto info = info_of(wav_bytes(r.rate, r.channels, r.bits, r.frames, 1, r.claimed));
        ASSERT_TRUE(info) << r.rate << " Hz";
        EXPECT_NEAR(info->seconds(), r.seconds, 1e-9) << r.rate << " Hz";
    }
}

TEST(wav_info_test, refuses_what_is_not_integer_pcm) {
    const std::string good = wav_bytes(22050, 1, 16, 100);
    // The literals with zero bytes inside carry an explicit length, or they would end at the first
    // zero. The cuts follow the header layout: 12 bytes of RIFF and WAVE, 8 of chunk head and 16
    // of format make 36, so cutting at 36 drops the data chunk whole, while cutting at 30 ends
    // inside the format body.
    const std::pair<std::string, std::string> rows[] = {
        {"", "not a RIFF WAVE file"},
        {std::string("RIFF\0\0\0\0AVI LIST", 16), "not a RIFF WAVE file"},
        {wav_bytes(22050, 1, 32, 100, 3), "only integer PCM"}, // float samples
        {wav_bytes(22050, 1, 12, 100), "unsupported sample format"},
        {wav_bytes(22050, 0, 16, 100), "unsupported sample format"},
        {good.substr(0, 36), "no data chunk"},
        {good.substr(0, 30), "too short"},
        {std::string("RIFF\0\0\0\0WAVEdata\0\0\0\0", 20), "before the format chunk"},
        {std::string("RIFF\0\0\0\0WAVEjunk\xff\xff\xff\x7f", 20), "no format chunk"},
        // An odd-sized last chunk whose padding byte the file lacks: the reader stops at the end.
        {std::string("RIFF\0\0\0\0WAVEjunk\x01\0\0\0x", 21), "no format chunk"},
    };
    for (const auto& [bytes, reason] : rows) {
        std::string why;
        EXPECT_FALSE(info_of(bytes, &why)) << reason;
        EXPECT_NE(why.find(reason), std::string::npos) << why;
    }
}

// Runs each test on its own audio_system over a null_audio device, attached as the current one so
// that audio_source components reach it. The scene is declared last and so destroyed first, while
// the output and the content library still exist.
struct sound_test : ::testing::Test {
    kolva_test::temp_dir dir;
    content_library content{dir.path()};
    // Not owned: points into the back-end held by out, and lets a test move time on and look at
    // the voices.
    null_audio* device = nullptr;
    std::unique_ptr<audio_system> out;
    audio_system* previous = nullptr;
    scene s{&content};

    void SetUp() override {
        auto backend = std::make_unique<null_audio>();
        // Taken before the move below, after which the local pointer is empty.
        device = backend.get();
        out = std::make_unique<audio_system>(std::move(backend));
        // attach hands back the system that was current before; TearDown puts it back before out
        // is destroyed, so no later test finds a dangling one.
        previous = audio_system::attach(out.get());
        // The tests below count on these lengths, 0.5 and 2 seconds, when they advance the device.
        kolva_test::write_wav(dir.path(), "sound/beep", 0.5);
        kolva_test::write_wav(dir.path(), "sound/boom", 2.0);
    }
    void TearDown() override { audio_system::attach(previous); }

    // Makes a new object for each call. The scene owns the component, so the reference is good
    // while the object lives.
    audio_source& source(const std::string& clip) {
        auto& a = s.create("speaker").add_component<audio_source>();
        a.set_clip(clip);
        return a;
    }
};

TEST_F(sound_test, clips_load_once_and_missing_ones_are_said_once) {
    kolva_test::log_capture log;
    const clip_id beep = out->clip(&content, "sound/beep");
    EXPECT_NE(beep, no_clip);
    EXPECT_EQ(out->clip(&content, "sound/beep"), beep);
    EXPECT_NEAR(out->length(beep), 0.5, 1e-9);
    // Two requests for the same path cost one load.
    EXPECT_EQ(device->loads(), 1);

    // Each path is asked for twice to show that the failure is remembered as well as the success.
    for (const char* path : {"sound/none", "sound/none", "../outside", "../outside"})
        EXPECT_EQ(out->clip(&content, path), no_clip);
    EXPECT_EQ(out->clip(nullptr, "sound/beep"), no_clip);
    // One line for each of the two bad paths and one for the call without a content library.
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains("sound \"sound/none\" is silent"));
    EXPECT_TRUE(log.contains("sound \"../outside\" is silent"));
    EXPECT_EQ(out->play(no_clip, 1, false), no_voice);
}

TEST_F(sound_test, play_restarts_one_shots_overlap_and_stop_ends_all) {
    audio_source& a = source("sound/beep");
    a.play();
    a.play();
    EXPECT_TRUE(a.is_playing());
    EXPECT_EQ(device->playing_count(), 1); // the second play restarted the first
    for (int i = 0; i < 3; ++i) a.play_one_shot("sound/boom");
    EXPECT_EQ(a.one_shots_playing(), 3);
    // The restarted clip counts once, and each of the three one-shots has its own voice: 1 + 3 =
    // 4.
    EXPECT_EQ(device->playing_count(), 4);
    EXPECT_TRUE(a.is_playing()); // one-shots leave the clip alone

    // 0.6 seconds is past the 0.5 of the beep and well short of the 2 of the boom.
    device->advance(0.6); // the clip ended, the one-shots ring on
    EXPECT_FALSE(a.is_playing());
    EXPECT_EQ(a.one_shots_playing(), 3);
    a.play();
    a.stop();
    EXPECT_FALSE(a.is_playing());
    EXPECT_EQ(a.one_shots_playing(), 0);
    EXPECT_EQ(device->playing_count(), 0);
    // The history keeps every start, ended voices included: two plays, three one-shots and the
    // last play make 6.
    EXPECT_EQ(device->history().size(), 6u);
}

TEST_F(sound_test, looping_and_a_new_clip) {
    audio_source& a = source("sound/beep");
    a.loop = true;
    a.play();
    // Ten times the clip's length, so a voice that did not loop would have ended.
    device->advance(5);
    EXPECT_TRUE(a.is_playing());
    a.set_clip("sound/boom"); // a new clip silences the old one until played
    EXPECT_FALSE(a.is_playing());
    EXPECT_EQ(a.clip_name(), "boom");
    // clip_named has to agree with comparing against clip_name: of these, "boom" alone matches,
    // while a part of the name or the full path does not.
    for (const char* name : {"boom", "boo", "sound/boom", "", "oom"})
        EXPECT_EQ(a.clip_named(name), a.clip_name() == name) << name;
    a.loop = false;
    a.play();
    // Just short of the 2 seconds of the boom; the 0.02 further on brings it to 2.01 and past the
    // end.
    device->advance(1.99);
    EXPECT_TRUE(a.is_playing());
    device->advance(0.02);
    EXPECT_FALSE(a.is_playing());
}

TEST_F(sound_test, missing_clip_plays_nothing) {
    kolva_test::log_capture log;
    audio_source& a = source("sound/none");
    // Six attempts through both ways of playing, yet a single log line, since the path is reported
    // once and not once per attempt.
    for (int i = 0; i < 3; ++i) {
        a.play();
        a.play_one_shot("sound/none");
    }
    EXPECT_FALSE(a.is_playing());
    EXPECT_EQ(a.one_shots_playing(), 0);
    EXPECT_EQ(device->playing_count(), 0);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(sound_test, volumes_multiply_through_groups_and_master_goes_to_the_device) {
    audio_source& a = source("sound/beep");
    a.group = "music";
    a.volume = 0.5f;
    // Set before play, so the voice starts at 0.5 * 0.5 = 0.25. Raising the source to 1 then gives
    // 1 * 0.5 = 0.5 on the voice already sounding.
    out->set_group_volume("music", 0.5f);
    a.play();
    ASSERT_EQ(device->history().size(), 1u);
    EXPECT_FLOAT_EQ(device->history()[0].volume, 0.25f);
    a.set_volume(1);
    // 1 is the id of the first voice this device started.
    EXPECT_FLOAT_EQ(device->volume_of(1), 0.5f);
    out->set_group_volume("music", 0);
    EXPECT_FLOAT_EQ(device->volume_of(1), 0.0f);
    EXPECT_TRUE(a.is_playing()); // silenced, not stopped
    // A group that was never given a volume counts as full.
    EXPECT_FLOAT_EQ(out->group_volume("effects"), 1.0f);

    out->set_master_volume(2); // held to 0..1
    EXPECT_FLOAT_EQ(device->master_volume(), 1.0f);
    out->set_master_volume(0);
    EXPECT_FLOAT_EQ(device->master_volume(), 0.0f);
}

TEST_F(sound_test, disabling_stops_and_play_on_awake_plays_once) {
    auto& o = s.create("speaker");
    // Switched off before the component is added, so waking waits until the clip and play_on_awake
    // are set; switching on then starts the clip.
    o.set_active(false);
    auto& a = o.add_component<audio_source>();
    a.clip = "sound/boom";
    a.play_on_awake = true;
    o.set_active(true);
    EXPECT_TRUE(a.is_playing());
    a.play_one_shot("sound/beep");
    o.set_active(false);
    EXPECT_EQ(device->playing_count(), 0);
    o.set_active(true);
    EXPECT_FALSE(a.is_playing()); // awake once, not on every enable
    // The boom on waking and the one beep; enabling again added no start.
    EXPECT_EQ(device->history().size(), 2u);
}

// The mixer back-end on SDL's dummy driver (no device needed); skipped where SDL cannot open even that.
TEST(sdl_audio_test, plays_and_stops_on_the_dummy_driver) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    kolva_test::temp_dir dir;
    kolva_test::write_wav(dir.path(), "beep", 0.5);
    std::string why;
    auto mixer = sdl_audio::open(why);
    // open gives nothing back when the device cannot be opened; the skip also leaves the test, so
    // the lines below can use mixer freely.
    if (!mixer) GTEST_SKIP() << "no SDL audio: " << why;
    const clip_id beep = mixer->load(std::filesystem::path(dir.path()) / "beep.wav", why);
    ASSERT_NE(beep, no_clip) << why;
    EXPECT_NEAR(mixer->length(beep), 0.5, 0.01);
    // Looping, so this voice cannot end by itself before the stop; the second voice shares the
    // clip and must play on after it.
    const voice_id a = mixer->start(beep, 1, true);
    const voice_id b = mixer->start(beep, 0.5f, false);
    EXPECT_TRUE(mixer->playing(a));
    EXPECT_TRUE(mixer->playing(b));
    mixer->stop(a);
    EXPECT_FALSE(mixer->playing(a));
    EXPECT_TRUE(mixer->playing(b));
    mixer->stop(a); // twice is harmless
    EXPECT_EQ(mixer->start(no_clip, 1, false), no_voice);
    // Emptied first, so that text found in it afterwards comes from the failed load.
    why.clear();
    EXPECT_EQ(mixer->load(std::filesystem::path(dir.path()) / "none.wav", why), no_clip);
    EXPECT_FALSE(why.empty());
}

// A shipped track: its headers say what oggdec says of it; a file cut short says how much of it is left.
std::string shipped_track() {
    // A file that cannot be opened reads as an empty string, which the size check in the first
    // test that uses it catches.
    std::ifstream in(std::string(KOLVA_CONTENT) + "/bgm/Lab LOOP.ogg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ogg_info_test, channels_rate_and_length_from_the_pages) {
    const std::string bytes = shipped_track();
    ASSERT_GT(bytes.size(), 10000u);
    std::string why;
    const auto info = read_ogg_info(std::as_bytes(std::span(bytes.data(), bytes.size())), &why);
    ASSERT_TRUE(info) << why;
    EXPECT_EQ(info->channels, 2);
    EXPECT_EQ(info->sample_rate, 44100);
    // 48 bars of 4 beats at 60 / 110 seconds each are about 104.727 seconds, times 44100 and
    // rounded: 4618473 frames.
    EXPECT_EQ(info->frames,
              static_cast<std::uint64_t>(std::llround(48 * 4 * 60.0 / 110 * 44100))); // 48 bars at 110 bpm
    // Half the bytes need not be exactly half the music in a compressed stream, so the length is
    // held to a wide range around 52 seconds.
    const std::string half = bytes.substr(0, bytes.size() / 2);
    const auto cut = read_ogg_info(std::as_bytes(std::span(half.data(), half.size())));
    ASSERT_TRUE(cut);
    EXPECT_GT(cut->seconds(), 30);
    EXPECT_LT(cut->seconds(), 75);

    struct bad {
        std::string bytes;
        const char* reason;
    };
    // The last row starts with the right page mark and has only zeros behind it, so it passes as
    // Ogg and fails as Vorbis.
    const bad bads[] = {
        {"", "not an Ogg file"},
        {kolva_test::wav_bytes(22050, 1, 16, 100), "not an Ogg file"},
        {std::string("OggS") + std::string(60, '\0'), "not an Ogg Vorbis stream"},
    };
    for (const bad& b : bads) {
        why.clear();
        EXPECT_FALSE(read_ogg_info(std::as_bytes(std::span(b.bytes.data(), b.bytes.size())), &why));
        EXPECT_EQ(why, b.reason);
    }
}

TEST(null_audio_test, pitched_copies_panned_voices_and_clips_let_go) {
    kolva_test::temp_dir dir;
    kolva_test::write_wav(dir.path(), "beep", 1.0);
    // The stream is a temporary and closes at the end of this statement, so the whole file is on
    // disk before it is loaded.
    std::ofstream(std::string(dir.path()) + "/track.ogg", std::ios::binary) << shipped_track();
    null_audio device;
    std::string why;
    const clip_id beep = device.load(std::filesystem::path(dir.path()) / "beep.wav", why);
    const clip_id track = device.load(std::filesystem::path(dir.path()) / "track.ogg", why);
    ASSERT_NE(track, no_clip) << why;
    EXPECT_NEAR(device.length(track), 104.73, 0.01);

    audio_system out(std::make_unique<null_audio>());
    // The cast holds because this system was given a null_audio on the line above.
    null_audio& silent = static_cast<null_audio&>(out.backend());
    const clip_id b = silent.load(std::filesystem::path(dir.path()) / "beep.wav", why);
    // In steps of 0.005, 1.031 is 206.2 steps and 1.029 is 205.8. Both round to 206, which is
    // 1.03, so they share one copy; 1.001 rounds to 200 steps, which is 1, and gives the clip
    // itself.
    const clip_id up = out.pitched(b, 1.031f); // kept to half per cent steps: 1.03
    EXPECT_NE(up, b);
    EXPECT_NEAR(silent.pitch_of(up), 1.03f, 1e-5f);
    EXPECT_NEAR(silent.length(up), 1.0 / 1.03, 1e-4);
    EXPECT_EQ(out.pitched(b, 1.029f), up); // made once
    EXPECT_EQ(out.pitched(b, 1.001f), b);  // too near 1 for a copy
    // A pitched copy is made from the loaded clip and does not count as a load.
    EXPECT_EQ(silent.loads(), 1);

    const voice_id v = out.play(up, 1, false);
    out.set_pan(v, -2); // held to the left speaker
    EXPECT_EQ(silent.pan_of(v), -1.0f);
    out.release(b); // the clip and its copies go, with their voices
    EXPECT_FALSE(silent.playing(v));
    EXPECT_FALSE(silent.loaded(b));
    EXPECT_FALSE(silent.loaded(up));
    EXPECT_EQ(out.play(up, 1, false), no_voice);
    EXPECT_NE(beep, no_clip);
}

// The mixer's own work on the dummy driver: an Ogg track decoded, a pitched copy resampled, panning, unloading.
TEST(sdl_audio_test, decodes_ogg_resamples_pans_and_unloads_on_the_dummy_driver) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    kolva_test::temp_dir dir;
    kolva_test::write_wav(dir.path(), "beep", 0.5);
    std::ofstream(std::string(dir.path()) + "/track.ogg", std::ios::binary) << shipped_track();
    std::string why;
    auto mixer = sdl_audio::open(why);
    if (!mixer) GTEST_SKIP() << "no SDL audio: " << why;
    const clip_id track = mixer->load(std::filesystem::path(dir.path()) / "track.ogg", why);
    ASSERT_NE(track, no_clip) << why;
    EXPECT_NEAR(mixer->length(track), 104.73, 0.01);
    const clip_id beep = mixer->load(std::filesystem::path(dir.path()) / "beep.wav", why);
    ASSERT_NE(beep, no_clip) << why;
    // Playing at 0.96 of the pitch stretches the clip: 0.5 / 0.96 is about 0.521 seconds.
    const clip_id low = mixer->pitched(beep, 0.96f);
    ASSERT_NE(low, no_clip);
    EXPECT_NEAR(mixer->length(low), 0.5 / 0.96, 0.002);
    // Looping, so the voice is still sounding when its clip is unloaded, and the silence
    // afterwards comes from the unloading.
    const voice_id v = mixer->start(low, 1, true);
    EXPECT_TRUE(mixer->playing(v));
    mixer->set_pan(v, 0.7f);
    mixer->set_pan(v, 0);
    mixer->unload(low);
    EXPECT_FALSE(mixer->playing(v));
    EXPECT_EQ(mixer->start(low, 1, false), no_voice);
    mixer->unload(low); // twice is harmless
    // Unloading the copy leaves the clip it was made from playable.
    EXPECT_NE(mixer->start(beep, 1, false), no_voice);
}

TEST(audio_system_test, the_silent_output_serves_until_one_is_attached) {
    audio_system& silent = audio_system::current();
    EXPECT_STREQ(silent.backend().name(), "null");
    audio_system mine(std::make_unique<null_audio>());
    // attach returns what was attached before, and passing that back restores it. This has to
    // happen before mine goes out of scope, or current() would refer to a destroyed system.
    audio_system* before = audio_system::attach(&mine);
    EXPECT_EQ(&audio_system::current(), &mine);
    audio_system::attach(before);
    EXPECT_EQ(&audio_system::current(), &silent);
}

} // namespace
