#pragma once
// Uniform points of the unit circle and ball, drawn from a random source. Each way of drawing is written once
// here, so that a given seed gives the same points wherever the game asks for them.
#include "engine/core/math.h"
#include "engine/core/random.h"

namespace engine {

// A uniform point inside the unit circle: pairs drawn in the square until one falls inside (two draws a try).
vec2 inside_unit_circle(random_source& r);
// The same distribution from exactly two draws: an angle in radians, then the square of the radius.
vec2 inside_unit_circle_polar(random_source& r);
// A uniform point inside the unit ball (drawn in the cube until one falls inside).
vec3 inside_unit_sphere(random_source& r);
// A uniform direction: a point inside the unit ball, pushed out onto its surface (points too near the centre
// to give a direction are drawn again).
vec3 on_unit_sphere(random_source& r);

} // namespace engine
