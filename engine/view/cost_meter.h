#pragma once
// What a headless run costs: the wall time of its frames per simulated second in each third of the run,
// beside a bare Box2D world of the same bodies stepped as many times (engine/physics/bare_twin.h). The twin is
// copied from the game's world once a game second and stepped between frames, outside the game's own time.
#include <array>

#include <nlohmann/json.hpp>

#include "engine/physics/bare_twin.h"

namespace engine {
class scene;
}

namespace engine {

class cost_meter {
public:
    // For a run of that many frames.
    explicit cost_meter(long frames);
    // After frame number i (from 0) of the run, which took the given wall seconds.
    void frame_done(engine::scene& s, long i, double wall_seconds);
    // Steps the twin for what is left; then the summary: per third the simulated seconds, the game's and the
    // twin's milliseconds per simulated second and their ratio, and the same over the whole run.
    nlohmann::ordered_json finish();

private:
    struct third {
        double simulated = 0; // game seconds
        double game = 0;      // wall seconds of the frames
        double bare = 0;      // wall seconds of the twin's steps
        long steps = 0;
    };
    void step_twin(third& t);

    long frames_;
    std::array<third, 3> thirds_{};
    bare_twin twin_;
    bool copied_ = false;
    double copied_at_ = 0; // game time of the last copy
    unsigned long long steps_seen_ = 0;
    int owed_steps_ = 0; // steps the game took since the last copy
};

} // namespace engine
