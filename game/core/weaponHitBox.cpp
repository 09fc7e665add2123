/*
 * Lets a hero's weapon register contacts just during a spin: creation picks the trigger collider,
 * each fixed step matches its enabled state to the hero's spin, and touches are forwarded to that
 * hero.
 */
#include "game/core/weaponHitBox.h"

#include "engine/core/content_error.h"
#include "engine/scene/game_object.h"
#include "game/core/hero.h"

namespace kolva {

const engine::class_desc& weaponHitBox::static_desc() {
    static const engine::class_desc d =
        engine::describe<weaponHitBox>("weaponHitBox").base<engine::component>().done();
    return d;
}

hero* weaponHitBox::hero() const {
    // A failed search is not remembered, so it runs again on the next call until a hero is found.
    if (!_hero) _hero = object().get_component_in_parent<kolva::hero>();
    return _hero.get();
}

void weaponHitBox::on_create() {
    for (engine::collider* c : object().get_components<engine::collider>())
        if (c->is_trigger) {
            coll = c;
            break;
        }
    if (!coll)
        throw engine::content_error(
            object().path(), 0, "the weaponHitBox needs a trigger collider on its object (\"is_trigger\": true)");
    coll->set_enabled(false);
}

void weaponHitBox::on_fixed_update() {
    engine::collider* c = coll.get();
    const kolva::hero* h = hero();
    if (!c) return;
    // Without a hero this is false, so the collider is switched off.
    const bool on = h && h->isSpin();
    if (c->enabled() != on) c->set_enabled(on);
}

void weaponHitBox::on_trigger_enter(engine::collider& other) {
    if (kolva::hero* h = hero()) h->OnWeaponTriggerEnter2D(other);
}

} // namespace kolva
