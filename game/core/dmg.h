#pragma once
// One typed amount of damage with its critical chance and multiplier. A unit turns its final stats into a list
// of these and every attack hands that list to the victim.
#include "engine/scene/describe.h"

namespace kolva {

class dmg {
public:
    // The damage type; the value also indexes the per-type stat fields and the type colour tags.
    enum class en_type : int { phy = 0, fire = 1, water = 2, air = 3 };
    KOLVA_ENUM_NAMES(en_type, {"phy", en_type::phy}, {"fire", en_type::fire}, {"water", en_type::water},
                     {"air", en_type::air})

    float amount = 0; // before the critical roll and the victim's resistance
    en_type type = en_type::phy;
    float critChance = 0; // 0 to 1
    float critPer = 0;    // a critical hit deals amount × (critPer + 1)

    dmg() = default;
    dmg(float amount, en_type type, float critChance, float critPer);

    // Rolls the critical chance on every call: amount × (critPer + 1) on a hit, else amount.
    float amountCalCrit() const;
    // True when critPer > 0.
    bool isCrit() const;
};

} // namespace kolva
