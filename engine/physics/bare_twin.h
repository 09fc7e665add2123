#pragma once
// A bare Box2D world holding copies of another world's bodies: the same kinds, places, velocities, masses,
// damping and fixtures (shapes, sensors, filters), stepped the same way and touching nothing else — no
// contact listener, no game. What the physics of a scene costs by itself, to set the whole game's cost beside.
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
    // Steps it n times by dt; returns the wall seconds the steps took.
    double step(int n, float dt);

    int bodies() const;
    int contacts() const;

private:
    struct impl;
    std::unique_ptr<impl> impl_;
};

} // namespace engine
