#pragma once
// Turns its element every frame by rot × frame time × speed × 100 degrees about its own axes.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace kolva {

class rotate : public engine::component {
    KOLVA_COMPONENT(rotate)

public:
    engine::vec3 rot{0, 0, 1};
    float speed = 1;
    void on_update() override;
};

// After each frame's updates, turns its object to the main camera's turn, so it always faces the camera.
class Billboard : public engine::component {
    KOLVA_COMPONENT(Billboard)

public:
    void on_late_update() override;
};

} // namespace kolva
