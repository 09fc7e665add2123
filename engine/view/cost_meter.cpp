/*
 * Charges each frame's wall time and simulated time to one third of the run, and measures a bare
 * physics twin over the same number of steps. The game's steps pile up in owed_steps_; the twin
 * plays them in one batch just before it is copied afresh, so each batch starts from the state the
 * game had at the last copy. finish() plays the remaining batch and must come after the last
 * frame.
 */
#include "engine/view/cost_meter.h"

#include "engine/scene/scene.h"

namespace engine {

namespace {
constexpr float step_dt = 0.02f;   // the fixed step
constexpr double copy_every = 1.0; // game seconds

// Half a wall second spent on 2 simulated seconds gives 250; a run that simulated nothing gives 0
// instead of dividing by zero.
double per_second_ms(double wall, double simulated) { return simulated > 0 ? wall * 1000 / simulated : 0; }
} // namespace

cost_meter::cost_meter(long frames) : frames_(frames > 0 ? frames : 1) {}

void cost_meter::step_twin(third& t) {
    t.bare += twin_.step(owed_steps_, step_dt);
    owed_steps_ = 0;
}

void cost_meter::frame_done(engine::scene& s, long i, double wall_seconds) {
    const engine::game_clock& clock = s.clock();
    // With 10 frames, frames 0 to 3 fall in the first third, 4 to 6 in the second and 7 to 9 in
    // the last; the min keeps any frame past the planned count in the last.
    third& t = thirds_[static_cast<std::size_t>(std::min<long>(2, i * 3 / frames_))];
    t.game += wall_seconds;
    t.simulated += clock.delta;
    const int steps = static_cast<int>(clock.fixed_steps - steps_seen_);
    steps_seen_ = clock.fixed_steps;
    t.steps += steps;
    owed_steps_ += steps;
    if (!copied_ || clock.time - copied_at_ >= copy_every) {
        if (copied_) step_twin(t);
        twin_.copy(s.physics(), step_dt);
        copied_ = true;
        copied_at_ = clock.time;
        // On the first copy the steps counted so far are already part of the copied state, so the
        // twin must not repeat them.
        owed_steps_ = 0;
    }
}

nlohmann::ordered_json cost_meter::finish() {
    step_twin(thirds_[2]);
    nlohmann::ordered_json out;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    third all;
    for (const third& t : thirds_) {
        list.push_back({{"simulated_seconds", t.simulated},
                        {"steps", t.steps},
                        {"game_ms_per_second", per_second_ms(t.game, t.simulated)},
                        {"bare_ms_per_second", per_second_ms(t.bare, t.simulated)},
                        {"ratio", t.bare > 0 ? t.game / t.bare : 0}});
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
