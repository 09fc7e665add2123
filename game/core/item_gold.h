#pragma once
// A gold coin: whoever touches it, its gold goes to the player's purse. Coins never time out.
#include "game/core/item.h"

namespace kolva {

class item_gold : public item {
    KOLVA_COMPONENT(item_gold)

public:
    // Stores the amount; returns the coin.
    item_gold& setup(int amount);
    int getAmount() const { return amount; }
    // DataBase::gold += amount (a coin sound only for the player's hero), "+amount" in yellow, the coin goes.
    void use(unit& u) override;

private:
    int amount = 0; // the gold it is worth
};

} // namespace kolva
