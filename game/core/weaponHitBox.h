#pragma once
// The hero's weapon: a component on the weapon's child object with a trigger collider that is live exactly
// while its hero spins, and hands every collider it touches to the hero's weapon rule.
#include "engine/scene/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace kolva {

class hero;

class weaponHitBox : public engine::component {
    KOLVA_COMPONENT(weaponHitBox)

private:
    mutable engine::ref<kolva::hero> _hero; // the owner, found lazily among the parents
    engine::ref<engine::collider> coll;     // its own trigger collider, found when created

public:
    // The owning hero among the parents, or nullptr.
    kolva::hero* hero() const;
    engine::collider* collider() const { return coll.get(); }

    // Finds the trigger collider on the same object (content_error naming the object when there is none).
    void on_create() override;
    // The collider is enabled exactly while the owner spins.
    void on_fixed_update() override;
    void on_trigger_enter(engine::collider& other) override;
};

} // namespace kolva
