/*
 * Turns uniform draws from the caller's random source into points, either by redrawing until one
 * fits or by a direct formula.
 */
#include "engine/core/random_shapes.h"

#include <cmath>

namespace engine {

vec2 inside_unit_circle(random_source& r) {
    for (;;) {
        // Braces evaluate left to right, so x takes the first draw and y the second.
        const vec2 p{r.range(-1, 1), r.range(-1, 1)};
        if (p.length_squared() <= 1) return p;
    }
}

vec2 inside_unit_circle_polar(random_source& r) {
    const float angle = r.range(0.0f, 6.2831853f);
    // Area grows with the squared radius, so a draw of 0.25 must give 0.5.
    const float radius = std::sqrt(r.range(0.0f, 1.0f));
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

vec3 inside_unit_sphere(random_source& r) {
    for (;;) {
        const vec3 p{r.range(-1, 1), r.range(-1, 1), r.range(-1, 1)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1) return p;
    }
}

vec3 on_unit_sphere(random_source& r) {
    for (;;) {
        const vec3 p{r.range(-1, 1), r.range(-1, 1), r.range(-1, 1)};
        const float l = p.length();
        if (l > 1e-4f && l <= 1) return p * (1 / l);
    }
}

} // namespace engine
