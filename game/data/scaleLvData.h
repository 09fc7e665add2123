#pragma once
// One row of the scale table: the multipliers and experience of one scale level.
namespace kolva {

struct scaleLvData {
    int lv = 0;        // the scale level of this row (1-based)
    float hp = 0;      // health multiplier
    float hpRegen = 0; // health-regeneration multiplier
    float xp = 0;      // experience the hero needs to leave this level
    float xpGet = 0;   // experience one orb of this level is worth
    float scale = 0;   // body-size multiplier (local scale and, for units, physics mass)
    float dmg = 0;     // damage multiplier
};

} // namespace kolva
