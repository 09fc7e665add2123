#pragma once
// The path of one shake: offsets from the value at rest, visited one after another in equal slices of the
// shake's time and ending on exactly zero.
//
// The rule: a shake of `duration` seconds makes max(2, round(vibrato × duration)) moves, so vibrato is
// shakes per second (0.3 s at vibrato 30 is 9 moves). The first move heads in a random direction; each next
// one heads back the opposite way, turned by a random angle of up to `randomness` degrees (0: a straight
// back-and-forth, 180: any direction). Each offset is its direction scaled per axis by `strength`, so an axis
// of strength 0 never moves. With `fade_out` the offsets shrink linearly to nothing at the last move;
// without it they keep full strength until the last move, which returns to rest. The easing of the shake
// shapes each move between two offsets. Directions are drawn from the shared random source when the path is
// made.
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/easing.h"

namespace engine {

struct shake_def {
    vec3 strength{1, 1, 1}; // largest offset per axis (units, degrees or scale)
    int vibrato = 10;       // shakes per second
    float randomness = 90;  // degrees, 0 to 180
    bool fade_out = true;   // offsets shrink to nothing over the shake
};

class shake_path {
public:
    shake_path() = default;
    shake_path(const shake_def& def, double duration);

    // The offset at the shake's time fraction t in [0, 1]; zero at 0 and at 1.
    vec3 offset_at(float t, const easing& shape) const;
    const std::vector<vec3>& offsets() const { return offsets_; }

private:
    std::vector<vec3> offsets_; // where each move ends; the last is zero
};

} // namespace engine
