#pragma once
// The effects' own random numbers: each effect seeds one from its object, so the look of a burst never draws
// from the game's seeded source and a run plays the same with or without anything on screen.
#include <cstdint>

namespace kolva {

class ef_random {
public:
    explicit ef_random(std::uint64_t seed) : state_(seed) {}
    // A float from 0 to 1 (splitmix64, top 24 bits).
    float share() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<float>(z >> 40) / static_cast<float>(1u << 24);
    }

private:
    std::uint64_t state_;
};

} // namespace kolva
