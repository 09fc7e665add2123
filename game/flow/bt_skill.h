#pragma once
// A skill button's look: its cool-down image fills with what is left of one of the player's hero's skill
// cool-downs. The spin and sprint buttons are this with their own skill.
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/widgets/image.h"

namespace kolva {

class hero;

// What is left of skill skillN's cool-down, timer ÷ cool-down time, held to 0 … 1 (0 when ready).
float skillCoolFill(const kolva::hero& h, int skillN);

class bt_skill : public engine::component {
    KOLVA_COMPONENT(bt_skill)

public:
    engine::ref<engine::image> img_coolDown; // configuration: the cool-down image (a fill)
    int skillN = 0;                          // the hero's skill it shows: 0 the spin, 1 the sprint

    // While the player's hero exists: the fill of img_coolDown = skillCoolFill(hero, skillN).
    void on_update() override;
};

} // namespace kolva
