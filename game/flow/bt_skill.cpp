/*
 * Turns a hero's skill timer into the fill of a cool-down image, refreshed on every update while
 * both hero and image exist.
 */
#include "game/flow/bt_skill.h"

#include "engine/core/math.h"
#include "game/core/hero.h"
#include "game/flow/playerControl.h"

namespace kolva {

float skillCoolFill(const kolva::hero& h, int skillN) {
    // skillN can be set by configuration, so it is checked before it indexes the timers; the
    // negative test comes before the cast, which would wrap it.
    if (skillN < 0 || static_cast<std::size_t>(skillN) >= h.ar_skillCoolTimer.size()) return 0;
    // A timer of 3 on a cool-down of 12 fills 0.25, and one of -2 fills 0.
    const float time = h.getSkillCoolTime(skillN);
    // The timer keeps falling below 0 once the skill is ready; an image fill only means 0 … 1.
    return time > 0 ? engine::clamp01(h.getSkillCoolTimer(skillN) / time) : 0;
}

const engine::class_desc& bt_skill::static_desc() {
    static const engine::class_desc d = engine::describe<bt_skill>("bt_skill")
                                            .base<engine::component>()
                                            .reference("img_coolDown", &bt_skill::img_coolDown)
                                            .field("skillN", &bt_skill::skillN)
                                            .done();
    return d;
}

void bt_skill::on_update() {
    const kolva::hero* h = playerControl::hero();
    engine::image* img = img_coolDown.get();
    if (h && img) img->fill_amount = skillCoolFill(*h, skillN);
}

} // namespace kolva
