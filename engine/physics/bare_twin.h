#pragma once
// A bare Box2D world holding copies of another world's bodies: the same kinds, places, velocities, masses,
// damping and fixtures (shapes, sensors, filters), stepped the same way and touching nothing else — no
// contact listener, no game. What the physics of a scene costs by itself, to set the whole game's cost beside.
//
// The game drives its bodies every step (the AI and the player set velocities), so a copy left to coast would
// slow down with its damping and do less work than the world it copies: before each step the twin's bodies
// take the velocities their originals have then (follow), outside the timed steps.
#include <cstdint>
#include <memory>

namespace engine {

class physics_world;

class bare_twin {
public:
    bare_twin();
    ~bare_twin();
    bare_twin(const bare_twin&) = delete;
    bare_twin& operator=(const bare_twin&) = delete;

    // Drops what it held and copies every body of the world as it is now, then takes one step untimed so that
    // its contacts exist, as they do in the world it copies.
    void copy(const physics_world& from, float dt);
    // Gives each copied body the velocity (and spin) its original has now; bodies made since the copy are
    // not in the twin, bodies destroyed since keep their last velocity. Untimed.
    void follow(const physics_world& from);
    // Steps it n times by dt; returns the wall seconds the steps took.
    double step(int n, float dt);

    // Bodies that take part in a step: awake, and moving faster than a hundredth of a unit a second.
    struct motion {
        int awake = 0;
        int moving = 0;
    };
    motion twin_motion() const;
    static motion world_motion(const physics_world& w);

    int bodies() const;
    int contacts() const;

private:
    struct impl;
    std::unique_ptr<impl> impl_;
};

} // namespace engine
