#pragma once
// An experience orb: worth the orb value of its scale level (a tenth of it in farm dungeons) to the hero that
// touches it. Orbs never time out.
#include "engine/core/math.h"
#include "game/core/item.h"

namespace kolva {

class item_xp : public item {
    KOLVA_COMPONENT(item_xp)

public:
    // xpGet of the scale-table row for its level, × 0.1 when the current dungeon is a farm dungeon.
    float xp() const;
    // Level n and local scale (s, s, s) with s the scale of row n; the orb's look takes the colour of level n.
    // Returns the orb.
    item_xp& setLvLocal(int n);
    // The colour of an orb of level n: cyan, green, yellow, orange, red, pink, violet, then white from level 8.
    static engine::color levelColor(int n);
    // Heroes only: the player's hero hears it and sees the removal effect; the hero gains xp (getXp); the
    // orb goes. Other units leave it lying.
    void use(unit& u) override;
};

} // namespace kolva
