/*
 * Shared base of the field's objects: it caches the translated name and finds the hero, unit,
 * obstacle or item component beside it, so callers must expect null for a kind the object lacks.
 */
#include "game/core/obj.h"

#include "engine/scene/game_object.h"
#include "game/core/hero.h"
#include "game/core/item.h"
#include "game/core/obstacle.h"
#include "game/core/unit.h"
#include "game/local/localStr.h"

namespace kolva {

const engine::class_desc& obj::static_desc() {
    static const engine::class_desc d = engine::describe<obj>("obj")
                                            .base<engine::component>()
                                            .field("name", &obj::name)
                                            .field("threatBase", &obj::threatBase)
                                            .field("isDead", &obj::isDead)
                                            .done();
    return d;
}

engine::vec3 obj::position() const { return object().position(); }

const std::string& obj::name_translated() {
    // Looked up on first use and kept, so a later change of name isn't picked up here; an empty
    // translation is looked up again on each call.
    if (_name_translated.empty()) _name_translated = localStr::getStr(name);
    return _name_translated;
}

hero* obj::type_hero() const { return get_component<hero>(); }
unit* obj::type_unit() const { return get_component<unit>(); }
obstacle* obj::type_obstacle() const { return get_component<obstacle>(); }
item* obj::type_item() const { return get_component<item>(); }

// Accepts null and passes it on, so callers needn't test the object first.
obj* obj::of(const engine::game_object* o) { return o ? o->get_component_kept<obj>() : nullptr; }

} // namespace kolva
