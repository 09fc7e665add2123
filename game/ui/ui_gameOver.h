#pragma once
// The game-over screen: which ways on it offers, by the kind of the current map.
#include "engine/scene/component.h"

namespace kolva {

class ui_gameOver : public engine::component {
    KOLVA_COMPONENT(ui_gameOver)

public:
    engine::object_ref revive; // the revive buttons
    engine::object_ref exit;   // the exit button

    // farm: exit only; arena: exit, and the revive buttons while no revive was used on this map; lobby or no
    // map: neither.
    void on_enable() override;
    void refresh();
};

} // namespace kolva
