#pragma once
// A circle collider: units' bodies, their pick-up and weapon triggers, items, round obstacles. Its radius
// grows with the larger of its object's world scale in x and y.
#include "engine/scene/collider.h"

namespace engine {

class circle_collider : public collider {
    KOLVA_COMPONENT(circle_collider)
public:
    float radius = 0.5f;

    // The radius in the world: radius × the larger of the object's world scale in x and y.
    float world_radius() const;

protected:
    shape_fit fit(vec2 center, float angle_deg, vec2 scale) const override;
    fixture_id create_fixture(physics_world& w, body_id body, const shape_fit& shape, bool sensor,
                              std::uint16_t category, std::uint16_t mask) const override;
    void reshape(physics_world& w, fixture_id fixture, const shape_fit& shape) const override;
    shape_field_refs shape_fields() const override { return {{&radius}, 1}; }
};

} // namespace engine
