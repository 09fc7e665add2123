/*
 * Binds the ai_base brain to the unit component beside it, and lets it pursue heroes only.
 */
#include "game/ai/ai_unit.h"

#include "engine/scene/game_object.h"
#include "game/core/unit.h"

namespace kolva {

const engine::class_desc& ai_unit::static_desc() {
    static const engine::class_desc d = [] {
        engine::describe<ai_unit> desc("ai_unit");
        desc.base<engine::component>();
        return describeFields(desc).done();
    }();
    return d;
}

kolva::unit* ai_unit::body() const { return unit.get(); }

void ai_unit::on_create() {
    // Must precede the base set-up, which may ask body() for the unit; until then body() has none
    // to give.
    unit = get_component<kolva::unit>();
    ai_base::on_create();
}

bool ai_unit::isPursuable(const obj& o) const { return o.type() == obj::en_type::hero; }

} // namespace kolva
