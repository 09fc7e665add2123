#pragma once
// The run's one seeded random source. Every draw the game makes goes through it, so the same seed gives the
// same run. The generator and the conversions to floats and ranges are our own, so results do not depend on
// the standard library's distributions.
#include <cstdint>

namespace engine {

class random_source {
public:
    explicit random_source(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    std::uint64_t next_u64();
    // Uniform float in [a, b], both ends included.
    float range(float a, float b);
    // Uniform whole number in [a, b), upper end excluded; a when b <= a.
    int range_int(int a, int b);
    // Uniform double in [0, 1).
    double unit();

private:
    std::uint64_t seed_ = 1;
    std::uint64_t s_[4] = {};
};

// The shared source of the running game (reseeded by the kolva command and by tests).
random_source& shared_random();

} // namespace engine
