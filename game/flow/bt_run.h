#pragma once
// The sprint button: its cool-down image fills with what is left of the player's hero's sprint cool-down.
// Pressing it is bound to playerControl's startSprint.
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/widgets/image.h"

namespace kolva {

class bt_run : public engine::component {
    KOLVA_COMPONENT(bt_run)

public:
    engine::ref<engine::image> img_coolDown; // configuration: the cool-down image (a fill)
    int skillN = 1;                          // the hero's skill it shows: 1 the sprint

    // While the player's hero exists: the fill of img_coolDown = skillCoolFill(hero, skillN).
    void on_update() override;
};

} // namespace kolva
