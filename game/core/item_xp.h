#pragma once
// An experience orb: worth the orb value of its scale level (a tenth of it in farm dungeons) to the hero that
// touches it. Orbs never time out.
#include "game/core/item.h"

namespace kolva {

class item_xp : public item {
    KOLVA_COMPONENT(item_xp)

public:
    // xpGet of the scale-table row for its level, × 0.1 when the current dungeon is a farm dungeon.
    float xp() const;
    // Level n and local scale (s, s, s) with s the scale of row n; returns the orb.
    item_xp& setLvLocal(int n);
    // Heroes only: the player's hero hears it and sees the removal effect; the hero gains xp (getXp); the
    // orb goes. Other units leave it lying.
    void use(unit& u) override;
};

} // namespace kolva
