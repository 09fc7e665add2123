/*
 * Turns a rectangle's size and angle into a box in the physics world. The base collider's refit
 * calls fit to place the shape in its body's frame, then passes the result to create_fixture or,
 * when the fixture can be kept, to reshape.
 */
#include "engine/scene/box_collider.h"

#include "engine/scene/game_object.h"

namespace engine {

const class_desc& box_collider::static_desc() {
    static const class_desc d = describe<box_collider>("box_collider")
                                    .base<collider>()
                                    .field("size", &box_collider::size)
                                    .field("angle", &box_collider::angle)
                                    .done();
    return d;
}

collider::shape_fit box_collider::fit(vec2 center, float angle_deg, vec2 scale) const {
    // size holds full sides and the physics box takes halves: size 4 by 2 at scale (1.5, 1) gives
    // half extents 3 and 1.
    return {{size.x * 0.5f * scale.x, size.y * 0.5f * scale.y}, center, angle_deg + angle};
}

fixture_id box_collider::create_fixture(physics_world& w, body_id body, const shape_fit& shape, bool sensor,
                                        std::uint16_t category, std::uint16_t mask) const {
    box_def def;
    def.half_extents = shape.half_extents;
    def.offset = shape.center;
    def.angle_deg = shape.angle_deg;
    def.density = sensor ? 0.0f : 1.0f; // triggers add no mass
    def.sensor = sensor;
    def.category = category;
    def.mask = mask;
    def.user = serial_of(this);
    return w.add_box(body, def);
}

void box_collider::reshape(physics_world& w, fixture_id fixture, const shape_fit& shape) const {
    w.set_box(fixture, shape.half_extents, shape.center, shape.angle_deg);
}

} // namespace engine
