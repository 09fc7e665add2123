/*
 * Passes the "Attack" animation event on to the unit found among the object's parents. The ops in
 * static_desc tie event names to methods, and on_create looks the unit up once for later calls.
 */
#include "game/core/animationEventListener.h"

#include "engine/scene/game_object.h"
#include "game/core/unit.h"

namespace kolva {

const engine::class_desc& animationEventListener::static_desc() {
    static const engine::class_desc d = engine::describe<animationEventListener>("animationEventListener")
                                            .base<engine::component>()
                                            .op("Attack", &animationEventListener::Attack)
                                            .op("FootL", &animationEventListener::FootL)
                                            .op("FootR", &animationEventListener::FootR)
                                            .op("Hit", &animationEventListener::Hit)
                                            .done();
    return d;
}

void animationEventListener::on_create() { unit = object().get_component_in_parent<kolva::unit>(); }

void animationEventListener::Attack() {
    kolva::unit* u = unit.get();
    // The reference can be empty, and a unit already marked for destruction still exists for a
    // while, so both cases are tested before the attack goes through.
    if (u && !u->object().is_destroy_pending()) u->OnAniAttackEvent();
}

} // namespace kolva
