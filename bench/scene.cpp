// The engine host's own costs: resuming a routine, and a frame of the scene.
#include <benchmark/benchmark.h>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

routine spin_frames(long& n) {
    while (true) {
        ++n;
        co_await next_frame();
    }
}

class ticker : public component {
    KOLVA_COMPONENT(ticker)
public:
    float t = 0;
    void on_update() override { t += static_cast<float>(clock().delta); }
};
const class_desc& ticker::static_desc() {
    static const class_desc d = describe<ticker>("ticker").base<component>().done();
    return d;
}

} // namespace

// One routine resumed per frame: the frame's bookkeeping divided out by the count.
static void routine_resume(benchmark::State& state) {
    game_clock clock;
    scheduler s(clock);
    const int n = static_cast<int>(state.range(0));
    long count = 0;
    for (int i = 0; i < n; ++i) s.start(spin_frames(count), nullptr);
    for (auto _ : state) {
        ++clock.frame;
        s.resume_frame();
    }
    state.SetItemsProcessed(state.iterations() * n);
    benchmark::DoNotOptimize(count);
}
BENCHMARK(routine_resume)->Arg(1)->Arg(1000);

static void empty_scene_frame(benchmark::State& state) {
    scene s;
    for (auto _ : state) s.run_frame({1.0 / 60.0, 1});
}
BENCHMARK(empty_scene_frame);

// A farm-sized population without physics: 300 objects, each with a frame callback and a routine.
static void populated_scene_frame(benchmark::State& state) {
    scene s;
    static long count = 0;
    for (int i = 0; i < 300; ++i) {
        std::string name = "unit"; // built in place: g++ 12 warns falsely on "literal" + std::string at -O2
        name += std::to_string(i);
        auto& o = s.create(std::move(name));
        o.add_component<ticker>().start_routine(spin_frames(count));
    }
    for (auto _ : state) s.run_frame({1.0 / 60.0, 1});
}
BENCHMARK(populated_scene_frame);
