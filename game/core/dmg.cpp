/*
 * Works out critical damage: amount 10 with critPer 0.5 gives 15 when the roll succeeds and 10
 * otherwise, while isCrit reads only critPer and says nothing about a roll.
 */
#include "game/core/dmg.h"

#include "game/util/rand.h"

namespace kolva {

dmg::dmg(float amount_, en_type type_, float critChance_, float critPer_)
    : amount(amount_), type(type_), critChance(critChance_), critPer(critPer_) {}

float dmg::amountCalCrit() const { return rand::chance(critChance) ? amount * (critPer + 1) : amount; }

bool dmg::isCrit() const { return critPer > 0; }

} // namespace kolva
