/*
 * Toggles what the player wears or carries: the def overload dispatches on the record's kind, and
 * the equipment and food overloads write a name, or an empty one to unequip, into the database's
 * lists.
 */
#include "game/data/inven.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "game/core/hero.h"
#include "game/data/DataBase.h"
#include "game/flow/game.h"

namespace kolva {

engine::current<inven> inven::instance;

const engine::class_desc& inven::static_desc() {
    static const engine::class_desc d = engine::describe<inven>("inven").base<engine::component>().done();
    return d;
}

inven::~inven() {
    // Leaves the pointer alone when another inventory has already taken it over.
    if (instance == this) instance = nullptr;
}

void inven::on_create() { instance = this; }

void inven::on_destroy() {
    if (instance == this) instance = nullptr;
}

void inven::useEquip(equip& e) {
    // The check comes before the toggle, so it also stops taking off a worn item.
    if (!e.canEquip()) return;
    engine::log_debug("inven-useEquip : " + e.defName);
    DataBase::ar_useEquipDefName_set(static_cast<int>(e.part), e.isEquiped() ? "" : e.defName);
    hero::checkPlayerStats();
}

void inven::useEquip(food& f) {
    engine::log_debug("inven-useFood : " + f.defName);
    DataBase::ar_useFoodDefName_set(f.slot, f.isEquiped() ? "" : f.defName);
}

void inven::useEquip(def& d) {
    switch (d.type()) {
    case def::en_type::equip:
        useEquip(d.type_equip());
        break;
    case def::en_type::food:
        useEquip(d.type_food());
        break;
    case def::en_type::def:
        break;
    }
}

} // namespace kolva
