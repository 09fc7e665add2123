// The sound layer's cost per play on the silent back-end: what every hit, coin and click pays on the frame,
// with other voices already sounding.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "engine/sound/audio_source.h"
#include "engine/sound/audio_system.h"
#include "engine/sound/null_audio.h"
#include "engine/sound/sdl_audio.h"

using namespace engine;

namespace {

// A content folder with one short clip, removed when it goes.
struct clip_folder {
    std::filesystem::path root = std::filesystem::temp_directory_path() / "kolva-bench-sound";
    clip_folder() {
        std::filesystem::create_directories(root / "sound");
        std::string wav = "RIFF";
        auto put32 = [&wav](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
        };
        const std::uint32_t bytes = 3969 * 2; // 0.18 s, a hit
        put32(36 + bytes);
        wav += "WAVEfmt ";
        put32(16);
        wav += std::string("\x01\x00\x01\x00", 4);
        put32(22050);
        put32(44100);
        wav += std::string("\x02\x00\x10\x00", 4);
        wav += "data";
        put32(bytes);
        wav.append(bytes, '\0');
        std::ofstream(root / "sound" / "hit1.wav", std::ios::binary) << wav;
    }
    ~clip_folder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

} // namespace

// play() from the start: stop the old voice, find the clip, start a voice; range(0) other voices loop on.
static void sound_play(benchmark::State& state) {
    clip_folder folder;
    content_library content(folder.root);
    audio_system out(std::make_unique<null_audio>());
    audio_system* before = audio_system::attach(&out);
    {
        scene s(&content);
        for (int i = 0; i < state.range(0); ++i) {
            auto& other = s.create("other").add_component<audio_source>();
            other.clip = "sound/hit1";
            other.loop = true;
            other.play();
        }
        auto& a = s.create("speaker").add_component<audio_source>();
        a.clip = "sound/hit1";
        for (auto _ : state) a.play();
    }
    audio_system::attach(before);
}
BENCHMARK(sound_play)->Arg(0)->Arg(32);

// A one-shot on a player whose earlier one-shots still sound (16 at most, then stopped together).
static void sound_one_shot(benchmark::State& state) {
    clip_folder folder;
    content_library content(folder.root);
    audio_system out(std::make_unique<null_audio>());
    audio_system* before = audio_system::attach(&out);
    {
        scene s(&content);
        auto& a = s.create("speaker").add_component<audio_source>();
        int n = 0;
        for (auto _ : state) {
            a.play_one_shot("sound/hit1");
            if (++n == 16) {
                a.stop();
                n = 0;
            }
        }
    }
    audio_system::attach(before);
}
BENCHMARK(sound_one_shot);

// A varied one-shot: a pitch drawn in ±4 %, its copy looked up (made on first use), a pan set.
static void sound_varied_one_shot(benchmark::State& state) {
    clip_folder folder;
    content_library content(folder.root);
    audio_system out(std::make_unique<null_audio>());
    audio_system* before = audio_system::attach(&out);
    {
        scene s(&content);
        auto& a = s.create("speaker").add_component<audio_source>();
        a.clip = "sound/hit1";
        random_source r(3);
        int n = 0;
        for (auto _ : state) {
            a.play_one_shot(r.range(0.92f, 1), r.range(0.96f, 1.04f), r.range(-0.7f, 0.7f));
            if (++n == 16) {
                a.stop();
                n = 0;
            }
        }
    }
    audio_system::attach(before);
}
BENCHMARK(sound_varied_one_shot);

// What a pitched copy costs to make, once per step of pitch: a hit (0.18 s) resampled in the mixer's own format
// on SDL's dummy driver. Skipped where SDL cannot open even that.
static void sound_pitched_copy(benchmark::State& state) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    clip_folder folder;
    std::string why;
    auto mixer = sdl_audio::open(why);
    if (!mixer) {
        state.SkipWithError(("no SDL audio: " + why).c_str());
        return;
    }
    const clip_id hit = mixer->load(folder.root / "sound" / "hit1.wav", why);
    for (auto _ : state) {
        const clip_id copy = mixer->pitched(hit, 1.03f);
        benchmark::DoNotOptimize(copy);
        mixer->unload(copy);
    }
}
BENCHMARK(sound_pitched_copy)->Unit(benchmark::kMicrosecond);

// What starting a music track costs on the frame that starts it: a shipped track (105 s of stereo Ogg Vorbis)
// decoded whole into the mixer's format on SDL's dummy driver, then let go.
static void sound_decode_track(benchmark::State& state) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string why;
    auto mixer = sdl_audio::open(why);
    if (!mixer) {
        state.SkipWithError(("no SDL audio: " + why).c_str());
        return;
    }
    const std::filesystem::path track = std::filesystem::path(KOLVA_SOURCE_CONTENT) / "bgm" / "Lab LOOP.ogg";
    for (auto _ : state) {
        const clip_id c = mixer->load(track, why);
        if (c == no_clip) {
            state.SkipWithError(why.c_str());
            return;
        }
        mixer->unload(c);
    }
}
BENCHMARK(sound_decode_track)->Unit(benchmark::kMillisecond);
