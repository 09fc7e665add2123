#include "game/util/rand.h"

#include <cmath>

#include "engine/core/random.h"

namespace kolva {

bool rand::chance(float chance) {
    return chance * 1000 > static_cast<float>(engine::shared_random().range_int(0, 1000));
}

float rand::random(float a, float b) { return engine::shared_random().range(a, b); }

float rand::centerClosed(float center, float spread, float scale) {
    const float x = engine::shared_random().range(-1, 1);
    // The game passes spreads of 1 and 0.2 (odd powers); taking the power of |x| and restoring the sign gives
    // the same for those and a defined value for any other spread.
    const float p = std::copysign(std::pow(std::fabs(x), 1 / spread), x);
    const float v = center + p * scale;
    return x < center ? std::fabs(v) : v;
}

int rand::centerClosedInt(float center, float spread, float scale) {
    const float v = centerClosed(center, spread, scale);
    const float down = std::floor(v);
    const float frac = v - down;
    float r = frac > 0.5f ? down + 1 : down;
    if (frac == 0.5f) r = std::fmod(down, 2.0f) == 0 ? down : down + 1;
    return static_cast<int>(r);
}

} // namespace kolva
