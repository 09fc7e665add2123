#pragma once
// Easing curves: pure functions of the time fraction t in [0, 1] that start at exactly 0 and end at exactly 1
// (t outside [0, 1] is clamped). Back and elastic curves overshoot in between; "flash" curves alternate
// between 0 and 1 in half-waves and end on 1.
#include <cstdint>

namespace engine {

// clang-format off
enum class ease : std::uint8_t {
    linear,
    in_sine, out_sine, in_out_sine,
    in_quad, out_quad, in_out_quad,
    in_cubic, out_cubic, in_out_cubic,
    in_quart, out_quart, in_out_quart,
    in_quint, out_quint, in_out_quint,
    in_expo, out_expo, in_out_expo,
    in_circ, out_circ, in_out_circ,
    in_back, out_back, in_out_back,
    in_elastic, out_elastic, in_out_elastic,
    in_bounce, out_bounce, in_out_bounce,
    // Half-waves between 0 and 1 laid over the linear, in-quad, out-quad or in-out-quad curve.
    flash, in_flash, out_flash, in_out_flash,
};

// Every curve, in declaration order (tests and tools walk them).
inline constexpr ease all_eases[] = {
    ease::linear,
    ease::in_sine, ease::out_sine, ease::in_out_sine,
    ease::in_quad, ease::out_quad, ease::in_out_quad,
    ease::in_cubic, ease::out_cubic, ease::in_out_cubic,
    ease::in_quart, ease::out_quart, ease::in_out_quart,
    ease::in_quint, ease::out_quint, ease::in_out_quint,
    ease::in_expo, ease::out_expo, ease::in_out_expo,
    ease::in_circ, ease::out_circ, ease::in_out_circ,
    ease::in_back, ease::out_back, ease::in_out_back,
    ease::in_elastic, ease::out_elastic, ease::in_out_elastic,
    ease::in_bounce, ease::out_bounce, ease::in_out_bounce,
    ease::flash, ease::in_flash, ease::out_flash, ease::in_out_flash,
};
// clang-format on

// A curve with its parameters. Converts from a bare curve, which takes the standard parameters.
struct easing {
    ease curve = ease::linear;
    float overshoot = 1.70158f; // back: how far it swings past the ends
    float amplitude = 1;        // elastic: height of the swings; below 1 counts as 1
    float period = 0;           // elastic: length of one swing in t; 0 is 0.3 (0.45 for in-out)
    int flashes = 3;            // flash: half-waves; an even count is raised by one so the curve ends on 1

    constexpr easing() = default;
    constexpr easing(ease c) : curve(c) {} // NOLINT: a bare curve is an easing with standard parameters
    static constexpr easing back(ease c, float overshoot) {
        easing e(c);
        e.overshoot = overshoot;
        return e;
    }
    static constexpr easing elastic(ease c, float amplitude, float period = 0) {
        easing e(c);
        e.amplitude = amplitude;
        e.period = period;
        return e;
    }
    static constexpr easing flashing(ease c, int flashes) {
        easing e(c);
        e.flashes = flashes;
        return e;
    }

    // The curve's value at t: 0 at t <= 0, 1 at t >= 1.
    float operator()(float t) const;
};

// The curve with its standard parameters at t.
float evaluate(ease curve, float t);

} // namespace engine
