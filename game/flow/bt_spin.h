#pragma once
// The spin button: its cool-down image fills with what is left of the player's hero's spin cool-down.
// Pressing it is bound to playerControl's startSpin.
#include "game/flow/bt_skill.h"

namespace kolva {

class bt_spin : public bt_skill {
    KOLVA_COMPONENT(bt_spin)

public:
    bt_spin() { skillN = 0; }
};

} // namespace kolva
