/*
 * Builds the list of offsets a shake visits and interpolates along it. The constructor makes all
 * the random draws, each direction being derived from the one before, so offset_at is repeatable
 * for a given path. The closing zero offset brings the shake back to rest.
 */
#include "engine/tween/shake_path.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace engine {
namespace {

constexpr float two_pi = 6.28318530717959f;

vec3 cross(vec3 a, vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
vec3 scaled(vec3 a, vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

vec3 random_direction(random_source& r) {
    const float z = r.range(-1, 1);
    const float phi = r.range(0, two_pi);
    const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
    return {ring * std::cos(phi), ring * std::sin(phi), z};
}

// The reverse of d, turned by up to max_degrees about a random axis square to d.
vec3 turned_back(vec3 d, float max_degrees, random_source& r) {
    const vec3 back = -d;
    // Any unit vector square to d, then a second one square to both.
    const vec3 helper = std::abs(d.x) < 0.9f ? vec3{1, 0, 0} : vec3{0, 1, 0};
    // The helper axis is switched when d lies close to x, because the cross product of
    // near-parallel vectors is almost zero and could not be normalised.
    vec3 u = cross(d, helper);
    u = u * (1 / u.length());
    const vec3 w = cross(d, u);
    const float psi = r.range(0, two_pi);
    const vec3 axis = u * std::cos(psi) + w * std::sin(psi);
    const float theta = r.range(-max_degrees, max_degrees) * deg_to_rad;
    // Rodrigues' rotation with the axis square to the vector.
    const vec3 v = back * std::cos(theta) + cross(axis, back) * std::sin(theta);
    const float len = v.length();
    // Each direction feeds the next turn, so rescaling to unit length keeps rounding errors from
    // building up.
    return len > 0 ? v * (1 / len) : back;
}

} // namespace

shake_path::shake_path(const shake_def& def, double duration) {
    // At least two moves, one out and one back; this also keeps the divisor of the fade below at 1
    // or more.
    const int moves = std::max(2, static_cast<int>(std::lround(def.vibrato * std::max(0.0, duration))));
    const float randomness = std::clamp(def.randomness, 0.0f, 180.0f);
    random_source& r = shared_random();
    offsets_.reserve(static_cast<std::size_t>(moves));
    vec3 dir = random_direction(r);
    for (int k = 0; k < moves - 1; ++k) {
        if (k > 0) dir = turned_back(dir, randomness, r);
        const float power = def.fade_out ? 1 - static_cast<float>(k) / static_cast<float>(moves - 1) : 1;
        offsets_.push_back(scaled(dir, def.strength) * power);
    }
    offsets_.push_back({});
}

vec3 shake_path::offset_at(float t, const easing& shape) const {
    if (offsets_.empty() || !(t > 0)) return {};
    if (t >= 1) return offsets_.back();
    const float slices = static_cast<float>(offsets_.size());
    // The min covers t * slices rounding up to the size. With 9 offsets, t = 0.5 gives 4.5:
    // halfway through the move from offset 3 to offset 4.
    const std::size_t k = std::min(offsets_.size() - 1, static_cast<std::size_t>(t * slices));
    const float local = t * slices - static_cast<float>(k);
    const vec3 from = k == 0 ? vec3{} : offsets_[k - 1];
    return lerp(from, offsets_[k], shape(local));
}

} // namespace engine
