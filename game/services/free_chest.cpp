/*
 * Opens one free chest, through the gacha pop-up when the scene has one and otherwise by drawing
 * and granting right here. The second path shows no reveal, so it leaves its result in the two
 * static fields and in the on-screen log.
 */
#include "game/services/free_chest.h"

#include "engine/core/log.h"
#include "game/core/util.h"
#include "game/data/gacha.h"
#include "game/ui/pop_gacha.h"
#include "game/ui/ui_log.h"
#include "game/util/verse.h"

namespace kolva {

namespace {
bool grantWithoutPopup(const std::vector<gacha_chest>& chests, const std::string& chestCode) {
    // Cleared before the grant, so a failed one leaves an empty name and 0 copies, not the result
    // of an earlier chest.
    free_chest::lastDefName.clear();
    free_chest::lastCount = 0;
    if (!gacha::grant(chests, 0, chestCode)) return false;
    for (const gacha_chest& chest : chests)
        for (const gacha_pull& p : chest) {
            free_chest::lastDefName = p.def->defName;
            free_chest::lastCount = p.count;
            const int g = p.def->grade;
            // Grades count from 1 and the colour list from 0, so grade 3 reads element 2. A grade
            // outside the list, or a missing util, gives white.
            const engine::color c =
                util::instance && g >= 1 && g <= static_cast<int>(util::instance->ar_gradeColor.size())
                    ? util::instance->ar_gradeColor[g - 1]
                    : engine::color{1, 1, 1, 1};
            ui_log::write(verse::Param("{0} x{1}", p.def->labelWithGrade(), p.count), c);
        }
    return true;
}
} // namespace

bool free_chest::openEquip(equip::en_part part, const std::string& chestCode) {
    if (pop_gacha::instance) return pop_gacha::instance->openWithEquip(chestSprite, part, 1, 1, 0, chestCode);
    return grantWithoutPopup(gacha::drawEquip(part, 1, 1), chestCode);
}

bool free_chest::openFood(DataBase::en_priceType priceType, const std::string& chestCode) {
    if (pop_gacha::instance) return pop_gacha::instance->openWithFood(chestSprite, priceType, 1, 1, 0, chestCode);
    return grantWithoutPopup(gacha::drawFood(priceType, 1, 1), chestCode);
}

} // namespace kolva
