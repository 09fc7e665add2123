#pragma once
// The stat block: 28 numbers that say how strong something is. It serves as a unit's configured base stats, as
// the bonus of equipment, food and buffs, and as a unit's final stats summed from the others. "Fraction" fields
// read 0.25 as +25 %. The field names are also the element names of a stat block in the definition tables.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/describe.h"
#include "game/core/dmg.h"

namespace kolva {

class buff;

class stats {
    KOLVA_RECORD(stats)

public:
    float hp = 0;                   // flat: base maximum health
    float hpPer = 0;                // fraction: maximum health × (1 + hpPer)
    float hpRegen = 0;              // flat: health regained each second
    float hpRegenPer = 0;           // fraction: regeneration bonus (shown in descriptions)
    float attackRange = 0;          // fraction: attack range × (1 + attackRange)
    float attackSpeed = 0;          // fraction: attack cool-down ÷ (1 + attackSpeed)
    float moveSpeed = 0;            // fraction: moving speed × (1 + moveSpeed)
    float avoid = 0;                // rating: avoids a whole attack with chance avoid ÷ (avoid + 100)
    float critChance_phy = 0;       // probability of a physical critical hit
    float critChance_elimental = 0; // the same for fire, water and air
    float critPer_phy = 0;          // fraction: extra critical multiplier of physical damage
    float critPer_elimental = 0;    // the same for fire, water and air
    float dmg_phy = 0;              // flat damage per type
    float dmg_fire = 0;
    float dmg_water = 0;
    float dmg_air = 0;
    float dmgPer_phy = 0; // fraction: damage bonus per type
    float dmgPer_fire = 0;
    float dmgPer_water = 0;
    float dmgPer_air = 0;
    float dmgPer_all = 0; // fraction: added to each of the four type bonuses
    float resist_phy = 0; // rating: resistance per type
    float resist_fire = 0;
    float resist_water = 0;
    float resist_air = 0;
    float resist_all = 0;          // rating: added to each of the four type ratings
    float lifeSteal_phy = 0;       // fraction: share of dealt physical damage healed
    float lifeSteal_elimental = 0; // the same for fire, water and air

    // Presence flags: true when the field is greater than 0.
    bool bl_hp() const { return hp > 0; }
    bool bl_hpPer() const { return hpPer > 0; }
    bool bl_hpRegen() const { return hpRegen > 0; }
    bool bl_hpRegenPer() const { return hpRegenPer > 0; }
    bool bl_attackRange() const { return attackRange > 0; }
    bool bl_attackSpeed() const { return attackSpeed > 0; }
    bool bl_moveSpeed() const { return moveSpeed > 0; }
    bool bl_avoid() const { return avoid > 0; }
    bool bl_critChance_phy() const { return critChance_phy > 0; }
    bool bl_critChance_elimental() const { return critChance_elimental > 0; }
    bool bl_critPer_phy() const { return critPer_phy > 0; }
    bool bl_critPer_elimental() const { return critPer_elimental > 0; }
    bool bl_dmg_phy() const { return dmg_phy > 0; }
    bool bl_dmg_fire() const { return dmg_fire > 0; }
    bool bl_dmg_water() const { return dmg_water > 0; }
    bool bl_dmg_air() const { return dmg_air > 0; }
    bool bl_dmgPer_phy() const { return dmgPer_phy > 0; }
    bool bl_dmgPer_fire() const { return dmgPer_fire > 0; }
    bool bl_dmgPer_water() const { return dmgPer_water > 0; }
    bool bl_dmgPer_air() const { return dmgPer_air > 0; }
    bool bl_dmgPer_all() const { return dmgPer_all > 0; }
    bool bl_resist_phy() const { return resist_phy > 0; }
    bool bl_resist_fire() const { return resist_fire > 0; }
    bool bl_resist_water() const { return resist_water > 0; }
    bool bl_resist_air() const { return resist_air > 0; }
    bool bl_resist_all() const { return resist_all > 0; }
    bool bl_lifeSteal_phy() const { return lifeSteal_phy > 0; }
    bool bl_lifeSteal_elimental() const { return lifeSteal_elimental > 0; }

    // A new list of the types whose flat damage is positive, in the order phy, fire, water, air.
    std::vector<dmg::en_type> ar_dmgType() const;
    // Whether the flat damage of that type is positive (whether ar_dmgType() holds it), with no list.
    bool deals(dmg::en_type type) const;

    // Adds each field of the other block(s) to this one, in list order.
    void addOtherStats(const stats& _stats);
    void addOtherStats(const std::vector<stats>& ar_stats);
    void addOtherStats(const std::vector<buff>& ar_buff);

    // Multiplies hp, hpRegen and the four flat damages by game.LvStatData[lv - 1] (lv 1 to 30, else
    // std::out_of_range); the other fields stay.
    void lvMultiplyForMonster(int lv);

    // The positive fields as localised lines ("label +5", "label +25%"), joined by "\n"; "" when none.
    std::string desc() const;
    // What changes when this block replaces worn: one line per described stat that differs, in the order of
    // desc, with the signed difference, green (up) or red (down). Empty when nothing differs.
    std::string descChange(const stats& worn) const;
    // The attack types, and the immunities when there are any, as coloured localised names.
    std::string descForCompatibility() const;
};

// The 28 fields by element name, in order.
struct stats_field {
    std::string_view name;
    float stats::*member;
};

inline constexpr std::array<stats_field, 28> stats_fields{{
    {"hp", &stats::hp},
    {"hpPer", &stats::hpPer},
    {"hpRegen", &stats::hpRegen},
    {"hpRegenPer", &stats::hpRegenPer},
    {"attackRange", &stats::attackRange},
    {"attackSpeed", &stats::attackSpeed},
    {"moveSpeed", &stats::moveSpeed},
    {"avoid", &stats::avoid},
    {"critChance_phy", &stats::critChance_phy},
    {"critChance_elimental", &stats::critChance_elimental},
    {"critPer_phy", &stats::critPer_phy},
    {"critPer_elimental", &stats::critPer_elimental},
    {"dmg_phy", &stats::dmg_phy},
    {"dmg_fire", &stats::dmg_fire},
    {"dmg_water", &stats::dmg_water},
    {"dmg_air", &stats::dmg_air},
    {"dmgPer_phy", &stats::dmgPer_phy},
    {"dmgPer_fire", &stats::dmgPer_fire},
    {"dmgPer_water", &stats::dmgPer_water},
    {"dmgPer_air", &stats::dmgPer_air},
    {"dmgPer_all", &stats::dmgPer_all},
    {"resist_phy", &stats::resist_phy},
    {"resist_fire", &stats::resist_fire},
    {"resist_water", &stats::resist_water},
    {"resist_air", &stats::resist_air},
    {"resist_all", &stats::resist_all},
    {"lifeSteal_phy", &stats::lifeSteal_phy},
    {"lifeSteal_elimental", &stats::lifeSteal_elimental},
}};

} // namespace kolva
