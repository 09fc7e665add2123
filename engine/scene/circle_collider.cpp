/*
 * Turns a radius into a circle in the physics world. A shape_fit has two half extents; fit puts
 * the scaled radius in both, and create_fixture and reshape read it back from x.
 */
#include "engine/scene/circle_collider.h"

#include <algorithm>

#include "engine/scene/game_object.h"

namespace engine {

const class_desc& circle_collider::static_desc() {
    static const class_desc d = describe<circle_collider>("circle_collider")
                                    .base<collider>()
                                    .field("radius", &circle_collider::radius)
                                    .done();
    return d;
}

float circle_collider::world_radius() const {
    const vec3 s = object().lossy_scale();
    // Absolute values keep a mirrored object's radius positive: radius 0.5 at scale (-2, 1) gives
    // 1.
    return radius * std::max(std::abs(s.x), std::abs(s.y));
}

collider::shape_fit circle_collider::fit(vec2 center, float angle_deg, vec2 scale) const {
    (void)angle_deg; // a circle looks the same turned
    const float r = radius * std::max(scale.x, scale.y);
    // The angle stays 0, so turning a circle that has no offset gives an equal shape and refit
    // does not reshape it.
    return {{r, r}, center, 0};
}

fixture_id circle_collider::create_fixture(physics_world& w, body_id body, const shape_fit& shape, bool sensor,
                                           std::uint16_t category, std::uint16_t mask) const {
    circle_def def;
    def.radius = shape.half_extents.x;
    def.offset = shape.center;
    def.density = sensor ? 0.0f : 1.0f; // triggers add no mass
    def.sensor = sensor;
    def.category = category;
    def.mask = mask;
    def.user = serial_of(this);
    return w.add_circle(body, def);
}

void circle_collider::reshape(physics_world& w, fixture_id fixture, const shape_fit& shape) const {
    w.set_circle(fixture, shape.half_extents.x, shape.center);
}

} // namespace engine
