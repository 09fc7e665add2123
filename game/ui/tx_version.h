#pragma once
// The version label: "ver " and the game's version, when it starts.
#include <string>

#include "engine/scene/component.h"

namespace kolva {

class tx_version : public engine::component {
    KOLVA_COMPONENT(tx_version)

public:
    static std::string version(); // "0.1"
    void on_start() override;
};

} // namespace kolva
