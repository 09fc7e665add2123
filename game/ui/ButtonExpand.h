#pragma once
// Runs OnDown when a pointer goes down on its element and OnUp when that pointer is released. Each action
// list names operations invoked on objects by scene path: "path:operation" ("game:showReviveAd").
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace kolva {

class ButtonExpand : public engine::component {
    KOLVA_COMPONENT(ButtonExpand)

public:
    std::vector<std::string> OnDown;
    std::vector<std::string> OnUp;

    void on_update() override;
    // Runs one action list.
    void run(const std::vector<std::string>& actions);

private:
    std::uint64_t pressed_ = 0; // the touch that went down on it, 0 for none
};

// When created, its element reaches 300 × 300 layout units beyond its anchors (150 past each edge), so a
// dimming background covers the screen edges of any window shape.
class deemBgOversize : public engine::component {
    KOLVA_COMPONENT(deemBgOversize)

public:
    void on_create() override;
};

} // namespace kolva
