// The cost of the field brains: one simulated second of a full farm floor (the first dungeon's second floor
// with its rival, its monsters and its houses, and the player's hero on automatic play), once with every brain
// thinking and once with the same population whose brains are switched off. The counter brains is the number
// of brains at work; the difference of the two timings is what thinking, steering and perceiving cost.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/ai/ai_base.h"
#include "game/ai/nick_manager.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/game_classes.h"

#include "farm_scene.h"

namespace {

constexpr double frame = 1.0 / 60;
constexpr int framesPerSecond = 60;

// Every brain under o, switched on or off; how many there are.
int switchBrains(engine::game_object& o, bool on) {
    int n = 0;
    for (const auto& c : o.components())
        if (auto* brain = dynamic_cast<kolva::ai_base*>(c.get())) {
            if (brain->enabled() != on) brain->set_enabled(on);
            ++n;
        }
    for (engine::game_object* child : o.children()) n += switchBrains(*child, on);
    return n;
}

class farm_floor {
public:
    explicit farm_floor(bool brains) : brains_(brains), farm_(2, {"unit/rat"}, 2025) {
        // The population completes in ten seconds.
        for (int f = 0; f < 12 * framesPerSecond; ++f) frameStep();
    }

    void second() {
        for (int f = 0; f < framesPerSecond; ++f) frameStep();
    }
    int brainCount() const { return brainCount_; }
    std::size_t objects() const { return farm_.scene->object_count(); }

private:
    // One frame; what the map made since is switched like the rest.
    void frameStep() {
        farm_.scene->advance(frame);
        brainCount_ = 0;
        for (engine::game_object* r : farm_.scene->roots()) brainCount_ += switchBrains(*r, brains_);
    }

    bool brains_;
    int brainCount_ = 0;
    kolva_bench::farm_scene farm_;
};

void ai_farm_second(benchmark::State& state) {
    const bool brains = state.range(0) != 0;
    kolva_bench::scratch_store store("ai");
    farm_floor f(brains);
    for (auto _ : state) f.second();
    state.counters["brains"] = brains ? f.brainCount() : 0;
    state.counters["objects"] = static_cast<double>(f.objects());
}
BENCHMARK(ai_farm_second)->ArgName("brains")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
