#pragma once
// The inventory: the one place the screens equip and unequip through. An item toggles in the slot it names
// itself (an equipment in its part, a food in its slot); the change is saved at once through the database's
// equipped-name lists, and an equipment change makes the player's hero recompute its stats.
#include "engine/core/current.h"
#include "engine/scene/component.h"
#include "game/data/def.h"
#include "game/data/equip.h"
#include "game/data/food.h"

namespace kolva {

class inven : public engine::component {
    KOLVA_COMPONENT(inven)

public:
    // The mode of an inventory screen: the player's items, or the shop.
    enum class en_type : int { inven = 0, shop = 1 };
    KOLVA_ENUM_NAMES(en_type, {"inven", en_type::inven}, {"shop", en_type::shop})

    static engine::current<inven> instance; // the live inventory, cleared when it goes

    ~inven() override;
    void on_create() override;
    void on_destroy() override;

    // Unequips a worn equipment, or wears it in its part (replacing what was there); refused silently while
    // it is not owned. Logs "inven-useEquip : " + defName.
    static void useEquip(equip& e);
    // Takes a carried food out of its slot, or puts it there (replacing what was there); owning none is no
    // obstacle. Logs "inven-useFood : " + defName.
    static void useEquip(food& f);
    // Toggles an equipment or a food by its kind; other records are ignored.
    static void useEquip(def& d);
};

} // namespace kolva
