// Costs of the screen tree: resolving a screen path (each call walks it anew), building the whole shipped
// tree (done at every scene load, a language switch included) and asking a question with the message pop-up.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "game/game_classes.h"
#include "game/ui/pop_message.h"
#include "game/ui/ui_manager.h"

namespace {

std::filesystem::path content_root() {
    // With this source at bench/ui.cpp, the first parent_path gives bench and the second the
    // folder that holds both bench and content.
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
}

// The scene keeps a pointer to the library, so content must stay declared first: members are built
// in order and destroyed in reverse.
struct shipped_tree {
    engine::content_library content{content_root()};
    engine::scene s{&content};
    shipped_tree() {
        kolva::register_game_classes();
        s.instantiate("ui/ui");
        s.run_frame({0.02, 1});
    }
};

void BM_isOpen(benchmark::State& state) {
    shipped_tree t;
    // Argument 0 resolves a path of one name, argument 1 one of five names.
    const char* path = state.range(0) == 0 ? "setName" : "popMessage/pop/box/bt1/label";
    for (auto _ : state) benchmark::DoNotOptimize(kolva::ui_manager::isOpen(path));
}
BENCHMARK(BM_isOpen)->Arg(0)->Arg(1);

void BM_buildShippedTree(benchmark::State& state) {
    kolva::register_game_classes();
    engine::content_library content{content_root()};
    engine::scene s{&content};
    for (auto _ : state) {
        engine::game_object& ui = s.instantiate("ui/ui");
        // Only instantiate is timed; destroying the tree and running the frame after it stay off
        // the clock.
        state.PauseTiming();
        ui.destroy();
        s.run_frame({0.02, 1});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_buildShippedTree)->Unit(benchmark::kMicrosecond);

void BM_askAndSize(benchmark::State& state) {
    shipped_tree t;
    // Log output is dropped during the loop, and the earlier sink is put back afterwards for later
    // benchmarks.
    const engine::log_sink previous = engine::set_log_sink([](engine::log_level, std::string_view) {});
    kolva::pop_message& pm = *kolva::pop_message::instance;
    engine::game_object& asker = t.s.create("asker");
    for (auto _ : state) {
        pm.open("Return to town?\nYour level in this run will be lost.", "Continue", "Back to Town", &asker,
                "OnOpenExitToLobbyPopup");
        // Called directly, not through run_frame, so the other objects' updates stay out of the
        // timing.
        pm.on_update();
    }
    engine::set_log_sink(previous);
}
BENCHMARK(BM_askAndSize);

} // namespace
