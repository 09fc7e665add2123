#pragma once
// On an animated unit model, beside its animator: receives the model's animation events by name. "Attack"
// is the hit moment of the swing and reaches the unit as "OnAniAttackEvent"; the footsteps and "Hit" only
// need a receiver.
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace kolva {

class unit;

class animationEventListener : public engine::component {
    KOLVA_COMPONENT(animationEventListener)

public:
    // Finds the unit among the parents.
    void on_create() override;
    // The unit's OnAniAttackEvent (nothing once the unit is gone or going).
    void Attack();
    void FootL() {}
    void FootR() {}
    void Hit() {}

private:
    engine::ref<kolva::unit> unit;
};

} // namespace kolva
