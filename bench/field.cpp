// A populated field for one simulated second: the player's hero, 30 monsters, 5 rival heroes (walking as
// the later AI will make them), 100 obstacles and 50 pickups on a farm map, as game objects with every rule
// running (attack searches, swings, spins, hits, snare, shakes, effects, floating numbers, deaths and drops).
// Beside it the bare physics of the same bodies: the world stepped for the same second with the units'
// velocities set directly, so the ratio says what the game adds on top of the physics.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/box_collider.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "engine/store/stores.h"
#include "game/core/hero.h"
#include "game/core/unit.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/storage.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "game/game_classes.h"

#include "bench_support.h"

namespace {

namespace fs = std::filesystem;
using engine::vec2;

constexpr double frame = 1.0 / 60;
constexpr int framesPerSecond = 60;
constexpr int stepsPerSecond = 50; // physics steps of 0.02 s
constexpr float radius = 22;       // half the side of the field's spawn square
constexpr float crowd = 7;         // units start within this of the middle, so the second is a fight

class field {
public:
    field() {
        static const bool registered = (kolva::register_game_classes(), true);
        (void)registered;
        engine::shared_random().reseed(2024);
        scene_ = std::make_unique<engine::scene>(&kolva_bench::shipped_content());
        auto& g = scene_->create("game");
        g.add_component<kolva::game>();
        g.add_component<kolva::util>();
        g.add_component<kolva::DataBase>();

        auto& map = scene_->create("dungeon1");
        map.set_active(false);
        dungeon_ = &map.add_component<kolva::dungeon>();
        dungeon_->regenRadius = radius;
        map.set_active(true);
        auto& floor = scene_->create("floor", &map);
        floor.set_layer(kolva_bench::shipped_content().layers().find("floor"));
        auto& box = floor.add_component<engine::box_collider>();
        box.size = {2 * radius + 6, 2 * radius + 6};
        box.is_trigger = true;

        auto& h = kolva::util::makeHero({0, 0}, 1);
        kolva::game::playerHero = &h;
        player_ = h.get_component<kolva::hero>();
        for (int i = 0; i < 5; ++i)
            rivals_.push_back(
                kolva::util::makeHero(kolva::util::getGenPos(crowd), 1).get_component<kolva::hero>());
        const char* kinds[] = {"slime", "rat", "goblin", "frog", "bat", "imp"};
        for (int i = 0; i < 30; ++i) {
            auto* u =
                kolva::util::makeUnit(kinds[i % 6], kolva::util::getGenPos(crowd), 1).get_component<kolva::unit>();
            u->setupForMonster(1, 1.5f);
            u->setup(1);
            monsters_.push_back(u);
        }
        for (int i = 0; i < 100; ++i)
            dungeon_->makeObstacle("house" + std::to_string(i % 4), 1 + i % 3, kolva::util::getGenPos(radius));
        for (int i = 0; i < 50; ++i) {
            const vec2 p = kolva::util::getGenPos(radius);
            dungeon_->makeItem(i % 5 == 0 ? "gold" : "xp", {p.x, p.y, 0});
        }
        scene_->advance(frame);
    }
    ~field() {
        kolva::game::playerHero.reset();
        kolva::game::leftFreezeTick = 0;
        scene_.reset();
    }

    // One simulated second of the whole game.
    void second() {
        for (int f = 0; f < framesPerSecond; ++f) {
            steer();
            scene_->advance(frame);
        }
    }

    // One simulated second of the physics alone, on the bodies the field holds.
    void bareSecond() {
        engine::physics_world& w = scene_->physics();
        for (int s = 0; s < stepsPerSecond; ++s) {
            for (auto* body : scene_->live_rigidbodies())
                if (body->body() && body->kind == engine::body_kind::dynamic)
                    w.set_velocity(body->body(), heading(body->object().position().xy()));
            w.step(0.02f);
            benchmark::DoNotOptimize(w.drain_events());
        }
    }

    std::size_t objects() const { return scene_->object_count(); }
    // Monsters hurt, dead or gone: the second was a fight, not a stroll.
    int hurt() const {
        int n = 0;
        for (const auto& m : monsters_) n += (!m || m->isDead || m->hp() < m->maxHp) ? 1 : 0;
        return n;
    }
    std::size_t bodies() const { return scene_->live_colliders().size(); }

private:
    // The player's hero wanders about the middle of the field, swerving by where it stands.
    static vec2 heading(vec2 at) {
        return (vec2{std::sin(at.y * 0.3f), std::cos(at.x * 0.3f)} * 4.0f) - at * 0.05f;
    }

    void steer() {
        kolva::hero* p = player_.get();
        const vec2 target = p && !p->isDead ? p->object().position().xy() : vec2{};
        if (p && !p->isDead) {
            p->ctr_move(heading(target));
            if (p->canUseSkill(0)) p->startSpin();
        }
        for (auto& r : rivals_)
            if (kolva::hero* h = r.get(); h && !h->isDead) {
                h->ctr_move(target - h->object().position().xy());
                if (h->canUseSkill(0)) h->startSpin();
            }
        for (auto& m : monsters_)
            if (kolva::unit* u = m.get(); u && !u->isDead) u->ctr_move(target - u->object().position().xy());
    }

    std::unique_ptr<engine::scene> scene_;
    kolva::dungeon* dungeon_ = nullptr;
    engine::ref<kolva::hero> player_;
    std::vector<engine::ref<kolva::hero>> rivals_;
    std::vector<engine::ref<kolva::unit>> monsters_;
};

// Each iteration is one simulated second of a fresh field (built outside the timing).
void field_second(benchmark::State& state) {
    kolva_bench::scratch_store store("field");
    std::size_t objects = 0, bodies = 0;
    double hurt = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<field>();
        objects = f->objects();
        bodies = f->bodies();
        state.ResumeTiming();
        f->second();
        state.PauseTiming();
        hurt += f->hurt();
        f.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["colliders"] = static_cast<double>(bodies);
    state.counters["monsters_hurt"] = hurt / static_cast<double>(state.iterations());
}
BENCHMARK(field_second)->Unit(benchmark::kMillisecond);

void field_bare_physics_second(benchmark::State& state) {
    kolva_bench::scratch_store store("field");
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<field>();
        state.ResumeTiming();
        f->bareSecond();
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(field_bare_physics_second)->Unit(benchmark::kMillisecond);

} // namespace
