#pragma once
// The sprint button: its cool-down image fills with what is left of the player's hero's sprint cool-down.
// Pressing it is bound to playerControl's startSprint.
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace kolva {

class bt_run : public engine::component {
    KOLVA_COMPONENT(bt_run)

public:
    engine::object_ref img_coolDown; // configuration: the cool-down image
    int skillN = 1;                  // the hero's skill it shows: 1 the sprint

    float coolDownFill = 0; // what img_coolDown shows

    // While the player's hero exists: coolDownFill = skillCoolFill(hero, skillN).
    void on_update() override;
};

} // namespace kolva
