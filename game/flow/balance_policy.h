#pragma once
// What a sensible player does in the town between runs, through the same calls the screens make: craft every
// equipment it has the copies for, wear the strongest item of each part, combine the copies of items it has
// outgrown into the next grade, reinforce what it wears (cheapest first) while the gold lasts, and open the
// shop's chests with the diamonds beyond the price of one revive (for the weakest part first), and spend its
// gold on the cheapest step up the shop sells: the copies a worn item's next level still lacks, or the copies
// that craft an item for gold stronger than the one worn in its part.
#include <vector>

#include "game/data/equip.h"

namespace engine {
class scene;
}

namespace kolva {

class balance_policy {
public:
    // The gold and diamonds a town turn paid.
    struct spent {
        long long gold = 0;
        long long dia = 0;
    };
    // How strong an equipment is at its level: the sum of its reinforced stat fields, each measured against
    // the largest base value of that field among the grade 1 items of its part (so 1 is "a fresh common
    // item" in the field it is for).
    static float score(const equip& e);
    // The same for an item not owned yet, as it would be once crafted.
    static float strength(const equip& e);
    // The sum of score over the worn items: the player's equipment power.
    static float power();
    // The mean grade of the six parts, an empty part counting 0.
    static float wornGrade();

    // One turn in the town, in the order above, until nothing more can be done; diaReserve diamonds are kept
    // for a revive. Needs the game scene's equipment pop-up (and the shop rows for the chests).
    static spent townTurn(engine::scene& s, int diaReserve);

    // The parts of the turn, each returning how many operations it made.
    static int craftAll();
    static int equipBest();
    static int combineOutgrown();
    static int reinforceWorn();
    static int buyWithGold();
    static int openChests(engine::scene& s, int diaReserve);
};

} // namespace kolva
