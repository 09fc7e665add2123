#pragma once
// The sprint button: its cool-down image fills with what is left of the player's hero's sprint cool-down.
// Pressing it is bound to playerControl's startSprint.
#include "game/flow/bt_skill.h"

namespace kolva {

class bt_run : public bt_skill {
    KOLVA_COMPONENT(bt_run)

public:
    bt_run() { skillN = 1; }
};

} // namespace kolva
