#pragma once
// Turns its element every frame by rot × frame time × speed × 100 degrees about its own axes (the rays
// behind an opening chest, a loading spinner).
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace kolva {

class rotate : public engine::component {
    KOLVA_COMPONENT(rotate)

public:
    engine::vec3 rot{0, 0, 1}; // degrees per hundredth of a second at speed 1, per axis
    float speed = 1;

    void on_update() override;
};

} // namespace kolva
