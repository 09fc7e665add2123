#pragma once
// The base of the pickups lying on the field (experience orbs, coins, dropped equipment and food) and of the
// other touchable objects tagged "item" (portals, the pet chick). A moving hero that touches one calls use
// with itself; the pickups give what they carry and go.
#include "game/core/obj.h"

namespace kolva {

class unit;

class item : public obj {
    KOLVA_COMPONENT(item)

public:
    en_type type() const override { return en_type::item; }
    // What a touch by the unit does; a plain item does nothing.
    virtual void use(unit& u);
    // The same by the toucher's object (the call-by-name path): nothing when it has no unit.
    void useBy(engine::game_object& toucher);
};

} // namespace kolva
