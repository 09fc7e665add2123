/*
 * Builds the list of text codes by joining a table of literals with codes composed from the grade
 * count and from the names of the part and damage-type enums. The enums are read on each call, so
 * a new part or type lengthens the list by itself, while a code written out in the game's code has
 * to be added to the table by hand.
 */
#include "game/local/askedCodes.h"

#include "engine/text/format.h"
#include "game/core/dmg.h"
#include "game/data/DataBase.h"
#include "game/data/equip.h"

namespace kolva {

namespace {

// Codes the screens, messages and descriptions ask for by name.
constexpr const char* named_codes[] = {
    "ad_endsIn",
    "ad_ended",
    "ad_rewardEarned",
    "ad_rewardIn",
    "ad_testBody",
    "ad_testInterstitial",
    "ad_testRewarded",
    "area",
    "arena_tut",
    "attackType",
    "cantAd",
    "combine",
    "continue",
    "coolTime",
    "craft",
    "dungeon",
    "duration",
    "enemyInfo",
    "equip",
    "equipDropPer",
    "gacha_historyEmpty",
    "immune",
    "killCount",
    "offerwall_test",
    "offerwall_testBody",
    "loading",
    "msg_arenaVictory",
    "msg_arenaVictoryReward",
    "msg_noDia",
    "msg_noEquipXp",
    "msg_noGold",
    "msg_purchaseFail",
    "msg_purchaseSaveFail",
    "msg_saveDiskFull",
    "msg_saveFail",
    "msg_saveKeptAside",
    "msg_wantExit",
    "ok",
    "owned",
    "reinforce",
    "say_needArenaTier",
    "stat_attackRange",
    "stat_attackSpeed",
    "stat_avoid",
    "stat_critChance_elimental",
    "stat_critChance_phy",
    "stat_critPer_elimental",
    "stat_critPer_phy",
    "stat_dmg_air",
    "stat_dmg_all",
    "stat_dmg_fire",
    "stat_dmg_phy",
    "stat_dmg_water",
    "stat_hp",
    "stat_hpRegen",
    "stat_lifeSteal_elimental",
    "stat_lifeSteal_phy",
    "stat_moveSpeed",
    "stat_resist_air",
    "stat_resist_all",
    "stat_resist_fire",
    "stat_resist_phy",
    "stat_resist_water",
    "tapToContinue",
    "tapToOpen",
    "tip_combine",
    "toLobby",
    "town",
    "unequip",
};

} // namespace

// The literals come first, then the composed codes. Nothing is sorted or checked for repeats, so a
// code both listed and composed would appear twice.
std::vector<std::string> codesTheGameAsksFor() {
    std::vector<std::string> codes(std::begin(named_codes), std::end(named_codes));
    // Grades count from 1 and the last is included: a gradeCount of 4 gives "grade1" to "grade4".
    for (int g = 1; g <= DataBase::gradeCount; ++g) codes.push_back(engine::compose("grade{0}", {g}));
    // Only the name of each enum entry is used, not its value.
    for (const auto& [name, part] : engine::names_of<equip::en_part>()) codes.push_back("equipType_" + name);
    for (const auto& [name, type] : engine::names_of<dmg::en_type>()) codes.push_back("type_" + name);
    // The chests name themselves in the pull history: "chest_" + part, and "chest_food".
    for (const auto& [name, part] : engine::names_of<equip::en_part>()) codes.push_back("chest_" + name);
    codes.push_back("chest_food");
    return codes;
}

} // namespace kolva
