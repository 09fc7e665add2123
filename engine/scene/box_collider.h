#pragma once
// A rectangle collider for floors and walls: its size, centre offset and angle are in its object's axes and
// scale. Floors are usually triggers on the floor layer that touch nothing (mask 0): the grounded test finds
// them by point, whatever their mask.
#include "engine/scene/collider.h"

namespace engine {

class box_collider : public collider {
    KOLVA_COMPONENT(box_collider)
public:
    vec2 size{1, 1}; // full width and height
    float angle = 0; // degrees, from the object's axes

protected:
    shape_fit fit(vec2 center, float angle_deg, vec2 scale) const override;
    fixture_id create_fixture(physics_world& w, body_id body, const shape_fit& shape, bool sensor,
                              std::uint16_t category, std::uint16_t mask) const override;
    void reshape(physics_world& w, fixture_id fixture, const shape_fit& shape) const override;
    shape_field_refs shape_fields() const override { return {{&size.x, &size.y, &angle}, 3}; }
};

} // namespace engine
