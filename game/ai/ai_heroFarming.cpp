/*
 * Adapts the ai_base brain to farming with a hero: only objects of type unit pass its threat,
 * enemy and pursuit tests. The first two mirror each other, one asking whether the other unit can
 * affect the hero, the other whether the hero can affect it. Every such test needs the hero found
 * in on_create(); without it nothing counts as a threat or an enemy.
 */
#include "game/ai/ai_heroFarming.h"

#include "engine/scene/game_object.h"
#include "game/core/hero.h"
#include "game/core/unit.h"

namespace kolva {

const engine::class_desc& ai_heroFarming::static_desc() {
    static const engine::class_desc d = [] {
        engine::describe<ai_heroFarming> desc("ai_heroFarming");
        desc.base<engine::component>();
        return describeFields(desc).done();
    }();
    return d;
}

ai_heroFarming::ai_heroFarming() {
    smart = 1;
    aggression = 999;
}

kolva::unit* ai_heroFarming::body() const { return hero.get(); }

void ai_heroFarming::on_create() {
    hero = get_component<kolva::hero>();
    ai_base::on_create();
}

bool ai_heroFarming::isThreat(const obj& o) const {
    if (o.type() != obj::en_type::unit || o.isDead) return false; // before the dearer look-up of the body
    const kolva::unit* me = body();
    if (!me || &o == me) return false;
    const kolva::unit* u = o.type_unit();
    return u && u->canAffect(static_cast<const obj*>(me));
}

bool ai_heroFarming::isEnemy(const obj& o) const {
    if (o.type() != obj::en_type::unit || o.isDead) return false;
    const kolva::unit* me = body();
    return me && &o != me && me->canAffect(&o);
}

void ai_heroFarming::steerKill(obj& /*t*/) {
    kolva::hero* h = hero.get();
    if (!h) return;
    // Refreshed on each call and kept in move_dir, so the stored direction matches the one the
    // hero is sent in.
    move_dir = toTarget();
    h->ctr_move(move_dir);
    h->startSpin();
}

bool ai_heroFarming::isPursuable(const obj& o) const { return o.type() == obj::en_type::unit; }

} // namespace kolva
