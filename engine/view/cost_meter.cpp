#include "engine/view/cost_meter.h"

#include "engine/scene/scene.h"

namespace engine {

namespace {
constexpr float step_dt = 0.02f;   // the fixed step
constexpr double copy_every = 1.0; // game seconds

double per_second_ms(double wall, double simulated) { return simulated > 0 ? wall * 1000 / simulated : 0; }
double per_step(double sum, long steps) { return steps > 0 ? sum / static_cast<double>(steps) : 0; }
} // namespace

cost_meter::cost_meter(long frames) : frames_(frames > 0 ? frames : 1) {}

void cost_meter::frame_done(engine::scene& s, long i, double wall_seconds) {
    const engine::game_clock& clock = s.clock();
    third& t = thirds_[static_cast<std::size_t>(std::min<long>(2, i * 3 / frames_))];
    t.game += wall_seconds;
    t.simulated += clock.delta;
    const int steps = static_cast<int>(clock.fixed_steps - steps_seen_);
    steps_seen_ = clock.fixed_steps;
    t.steps += steps;
    if (!copied_ || clock.time - copied_at_ >= copy_every) {
        // The copy starts where the game's world is now, its contacts made by an untimed step of its own.
        twin_.copy(s.physics(), step_dt);
        copied_ = true;
        copied_at_ = clock.time;
    }
    if (steps <= 0) return;
    twin_.follow(s.physics());
    t.bare += twin_.step(steps, step_dt);
    const engine::bare_twin::motion game = engine::bare_twin::world_motion(s.physics());
    const engine::bare_twin::motion twin = twin_.twin_motion();
    t.game_awake += game.awake * steps;
    t.game_moving += game.moving * steps;
    t.twin_awake += twin.awake * steps;
    t.twin_moving += twin.moving * steps;
}

nlohmann::ordered_json cost_meter::finish() {
    nlohmann::ordered_json out;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    third all;
    for (const third& t : thirds_) {
        list.push_back({{"simulated_seconds", t.simulated},
                        {"steps", t.steps},
                        {"game_ms_per_second", per_second_ms(t.game, t.simulated)},
                        {"bare_ms_per_second", per_second_ms(t.bare, t.simulated)},
                        {"ratio", t.bare > 0 ? t.game / t.bare : 0},
                        {"moving_bodies",
                         {{"game", per_step(t.game_moving, t.steps)}, {"twin", per_step(t.twin_moving, t.steps)}}},
                        {"awake_bodies",
                         {{"game", per_step(t.game_awake, t.steps)}, {"twin", per_step(t.twin_awake, t.steps)}}}});
        all.simulated += t.simulated;
        all.game += t.game;
        all.bare += t.bare;
        all.steps += t.steps;
    }
    out["thirds"] = list;
    out["game_ms_per_second"] = per_second_ms(all.game, all.simulated);
    out["bare_ms_per_second"] = per_second_ms(all.bare, all.simulated);
    out["ratio"] = all.bare > 0 ? all.game / all.bare : 0;
    const double first = per_second_ms(thirds_[0].game, thirds_[0].simulated);
    out["last_to_first_third"] = first > 0 ? per_second_ms(thirds_[2].game, thirds_[2].simulated) / first : 0;
    out["bodies"] = twin_.bodies();
    out["contacts"] = twin_.contacts();
    return out;
}

} // namespace engine
