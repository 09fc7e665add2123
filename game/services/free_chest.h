#pragma once
// A free chest earned by watching a rewarded ad: "open a free chest of this kind". The draw follows the
// shop's chests — an equipment grade by the weights 50, 38, 10 and 2 (15, 15, 5 and 5 copies), a food of
// grade arenaStep / 5 + 1 (15 copies) — the items are granted and saved at once, and the log shows each.
#include <string>

#include "game/data/DataBase.h"
#include "game/data/equip.h"

namespace kolva {

class free_chest {
public:
    static constexpr const char* chestSprite = "sprite/chest/chest";

    // One equipment chest of one draw of that part.
    static void openEquip(equip::en_part part);
    // One food chest of one draw of that price type.
    static void openFood(DataBase::en_priceType priceType);

    // What the last chest gave, for the screens and tests: the item's name and the copies (empty when the
    // draw found nothing).
    static inline std::string lastDefName;
    static inline int lastCount = 0;

private:
    static void grant(const std::shared_ptr<saveableDef>& d, int copies);
};

} // namespace kolva
