#pragma once
// After each frame's updates, turns its object to the main camera's turn, so it always faces the camera.
#include "engine/scene/component.h"

namespace kolva {

class Billboard : public engine::component {
    KOLVA_COMPONENT(Billboard)

public:
    void on_late_update() override;
};

} // namespace kolva
