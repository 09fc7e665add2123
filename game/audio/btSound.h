#pragma once
// Makes an interface button click: its "onClick" operation plays the sound once on sound manager 0.
#include <string>

#include "engine/scene/component.h"

namespace kolva {

class btSound : public engine::component {
    KOLVA_COMPONENT(btSound)

public:
    std::string soundName = "click"; // configuration

    void onClick();
};

} // namespace kolva
