#pragma once
// Chance rolls and shaped random numbers. Every draw goes through the engine's shared random source.
namespace kolva {

class rand {
public:
    // True when chance × 1000 is greater than a whole number drawn from 0 to 999: 1 always, 0 never, in steps
    // of 0.001.
    static bool chance(float chance);
    // A uniform float in [a, b], both ends included.
    static float random(float a, float b);
    // center + x^(1/spread) × scale for x uniform in [-1, 1], the power keeping the sign of x (a smaller spread
    // crowds the values near center); when x < center the result is mirrored to its absolute value.
    static float centerClosed(float center, float spread, float scale);
    // centerClosed rounded to the nearest whole number, halves to the even neighbour.
    static int centerClosedInt(float center, float spread, float scale);
};

} // namespace kolva
