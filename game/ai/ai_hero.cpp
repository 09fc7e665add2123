/*
 * Ties the shared brain in ai_base to a hero component: body() hands over the unit to drive, and
 * the kill step turns to the target before trying skills.
 */
#include "game/ai/ai_hero.h"

#include "engine/scene/game_object.h"
#include "game/core/hero.h"

namespace kolva {

const engine::class_desc& ai_hero::static_desc() {
    static const engine::class_desc d = [] {
        engine::describe<ai_hero> desc("ai_hero");
        desc.base<engine::component>();
        return describeFields(desc).done();
    }();
    return d;
}

kolva::unit* ai_hero::body() const { return hero.get(); }

void ai_hero::on_create() {
    // Looked up before the base set-up runs, so that body() can already answer there.
    hero = get_component<kolva::hero>();
    ai_base::on_create();
}

void ai_hero::steerKill(obj& /*t*/) {
    aimAtTarget();
    heroKillSkills();
}

bool ai_hero::isPursuable(const obj& o) const { return o.type() == obj::en_type::hero; }

} // namespace kolva
