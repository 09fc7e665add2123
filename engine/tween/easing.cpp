/*
 * Turns a time fraction into an eased value for each curve of the ease enum. The call operator
 * settles both ends and NaN first, so the formulas in its switch only see t strictly between 0 and
 * 1 and need not be exact at the ends. Helpers supply the power, elastic, bounce and flash shapes,
 * and the in and in-out bounces are mirrored and halved from the out form. Nothing is kept between
 * calls: a result depends only on the easing's fields and t.
 */
#include "engine/tween/easing.h"

#include <cmath>

namespace engine {
namespace {

constexpr float pi = 3.14159265358979f;

// Four parabolas of equal steepness, each centred on its own stretch and lifted so that neighbours
// meet at 1. At t = 2 / 2.75 the second arc gives 7.5625 * (0.5 / 2.75) squared + 0.75 = 0.25 +
// 0.75 = 1, where the third arc takes over at 1 too. The offsets and lifts belong together:
// changing one alone opens a jump at a join.
float out_bounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The three shapes of a power curve: t^p, its mirror, and the two joined at the middle.
float in_pow(float t, int p) { return std::pow(t, static_cast<float>(p)); }
float out_pow(float t, int p) { return 1 - std::pow(1 - t, static_cast<float>(p)); }
float in_out_pow(float t, int p) {
    return t < 0.5f ? std::pow(2 * t, static_cast<float>(p)) / 2
                    : 1 - std::pow(2 - 2 * t, static_cast<float>(p)) / 2;
}

// Elastic swings: amplitude below 1 counts as 1, which puts the phase shift at a quarter period.
struct elastic_shape {
    float a, p, s;
    elastic_shape(float amplitude, float period) : a(amplitude), p(period) {
        if (a < 1) {
            a = 1;
            s = p / 4;
        } else {
            // Picks the shift at which the sine is -1/a for u = 0, so both swings are exactly -1
            // there whatever the amplitude. The curves rely on this to land on their end value.
            // Raising a to 1 beforehand also keeps the argument of asin within its range.
            s = p / (2 * pi) * std::asin(1 / a);
        }
    }
    // The swing growing towards u = 0 (u <= 0) and the one dying away after it (u >= 0).
    float rising(float u) const { return a * std::pow(2.0f, 10 * u) * std::sin((u - s) * 2 * pi / p); }
    float falling(float u) const { return a * std::pow(2.0f, -10 * u) * std::sin((u - s) * 2 * pi / p); }
};

float flash_wave(float phase) {
    // Rises on even half-waves, falls on odd ones.
    const float k = std::floor(phase);
    const float f = phase - k;
    return static_cast<long long>(k) % 2 == 0 ? f : 1 - f;
}

} // namespace

float easing::operator()(float t) const {
    if (!(t > 0)) return 0; // also NaN
    if (t >= 1) return 1;
    switch (curve) {
    case ease::linear:
        return t;
    case ease::in_sine:
        return 1 - std::cos(t * pi / 2);
    case ease::out_sine:
        return std::sin(t * pi / 2);
    case ease::in_out_sine:
        return -(std::cos(pi * t) - 1) / 2;
    case ease::in_quad:
        return in_pow(t, 2);
    case ease::out_quad:
        return out_pow(t, 2);
    case ease::in_out_quad:
        return in_out_pow(t, 2);
    case ease::in_cubic:
        return in_pow(t, 3);
    case ease::out_cubic:
        return out_pow(t, 3);
    case ease::in_out_cubic:
        return in_out_pow(t, 3);
    case ease::in_quart:
        return in_pow(t, 4);
    case ease::out_quart:
        return out_pow(t, 4);
    case ease::in_out_quart:
        return in_out_pow(t, 4);
    case ease::in_quint:
        return in_pow(t, 5);
    case ease::out_quint:
        return out_pow(t, 5);
    case ease::in_out_quint:
        return in_out_pow(t, 5);
    case ease::in_expo:
        // Close to t = 0 this is still about 0.001 (2 to the power -10); the exact 0 comes from
        // the test at the top.
        return std::pow(2.0f, 10 * t - 10);
    case ease::out_expo:
        return 1 - std::pow(2.0f, -10 * t);
    case ease::in_out_expo:
        return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case ease::in_circ:
        return 1 - std::sqrt(1 - t * t);
    case ease::out_circ:
        return std::sqrt(1 - (t - 1) * (t - 1));
    case ease::in_out_circ:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 - 2 * t) * (2 - 2 * t)) + 1) / 2;
    case ease::in_back: {
        const float s = overshoot;
        return (s + 1) * t * t * t - s * t * t;
    }
    case ease::out_back: {
        const float s = overshoot, u = t - 1;
        return 1 + (s + 1) * u * u * u + s * u * u;
    }
    case ease::in_out_back: {
        const float s = overshoot * 1.525f, u = 2 * t;
        // At the join, u = 1, both halves give 0.5 for any s, so the overshoot can change without
        // breaking the curve.
        if (u < 1) return u * u * ((s + 1) * u - s) / 2;
        const float v = u - 2;
        return (v * v * ((s + 1) * v + s) + 2) / 2;
    }
    case ease::in_elastic:
        return -elastic_shape(amplitude, period > 0 ? period : 0.3f).rising(t - 1);
    case ease::out_elastic:
        return 1 + elastic_shape(amplitude, period > 0 ? period : 0.3f).falling(t);
    case ease::in_out_elastic: {
        const elastic_shape e(amplitude, period > 0 ? period : 0.45f);
        // u runs from -1 to 1, and both halves meet at 0.5 when u = 0.
        const float u = 2 * t - 1;
        return u < 0 ? -e.rising(u) / 2 : 1 + e.falling(u) / 2;
    }
    case ease::in_bounce:
        return 1 - out_bounce(1 - t);
    case ease::out_bounce:
        return out_bounce(t);
    case ease::in_out_bounce:
        return t < 0.5f ? (1 - out_bounce(1 - 2 * t)) / 2 : (1 + out_bounce(2 * t - 1)) / 2;
    case ease::flash:
    case ease::in_flash:
    case ease::out_flash:
    case ease::in_out_flash: {
        int n = flashes < 1 ? 1 : flashes;
        // An odd count makes the last half-wave a rising one, which ends on 1: 4 flashes become 5.
        // With 3 flashes on the linear curve, t = 0.4 gives phase 1.2, the falling half-wave, and
        // so 0.8.
        if (n % 2 == 0) ++n;
        const float base = curve == ease::flash       ? t
                           : curve == ease::in_flash  ? in_pow(t, 2)
                           : curve == ease::out_flash ? out_pow(t, 2)
                                                      : in_out_pow(t, 2);
        return flash_wave(base * static_cast<float>(n));
    }
    }
    // Reached only when curve holds a value outside the enum, which then acts as linear.
    return t;
}

float evaluate(ease curve, float t) { return easing(curve)(t); }

} // namespace engine
