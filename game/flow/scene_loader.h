#pragma once
// Hands a start scene over to the next one: on its first frame it asks for the scene named, which replaces
// this one at the end of that frame.
#include <string>

#include "engine/scene/component.h"

namespace kolva {

class scene_loader : public engine::component {
    KOLVA_COMPONENT(scene_loader)

public:
    std::string sceneName = "game"; // the scene to load

    void on_start() override;
};

} // namespace kolva
