#pragma once
// A free chest earned by watching a rewarded ad: "open a free chest of this kind". It goes to the gacha
// pop-up, which draws by the shop's rules, grants and saves the items at once and reveals them; where the
// scene has no pop-up the same draw is granted and logged without the reveal.
#include <string>

#include "game/data/DataBase.h"
#include "game/data/equip.h"

namespace kolva {

class free_chest {
public:
    static constexpr const char* chestSprite = "sprite/chest/chest";

    // One equipment chest of one draw of that part; chestCode names it in the pull history. False when
    // nothing could be granted (the save failed; the player is told).
    static bool openEquip(equip::en_part part, const std::string& chestCode);
    // One food chest of one draw of that price type.
    static bool openFood(DataBase::en_priceType priceType, const std::string& chestCode);

    // What the last chest opened without the pop-up gave: the item's name and the copies.
    static inline std::string lastDefName;
    static inline int lastCount = 0;
};

} // namespace kolva
