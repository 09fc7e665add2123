#pragma once
// The chests' draw and grant, apart from the pop-up that reveals them (and from the shop row or ad stand
// that pays for them).
//
// A draw picks a grade by the gacha weights (50, 38, 10, 2 percent) and a random definition of that grade
// and part, with the copies of that grade (15, 15, 5, 5); a food draw takes a random food of grade
// arena step ÷ 5 + 1, capped at the highest grade the food table holds, with 15 copies. A draw that finds
// no definition is dropped with a log line, so a chest holds only real items.
//
// A grant pays the price and raises every drawn item's count, adds the draws to the pull history, and
// saves all of it in one store transaction: either everything lands or nothing does (the counts in memory
// are put back), so a failed save neither charges nor grants.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/DataBase.h"
#include "game/data/equip.h"
#include "game/data/saveableDef.h"

namespace kolva {

// One drawn item and the copies it grants.
struct gacha_pull {
    std::shared_ptr<saveableDef> def;
    int count = 0;
};
using gacha_chest = std::vector<gacha_pull>;

class gacha {
public:
    static constexpr int foodCount = 15;

    // Copies granted per grade, element grade − 1 (a new list on each read).
    static std::vector<int> ar_equipGradeCount();
    // Weight in percent of each grade, element grade − 1 (a new list on each read).
    static std::vector<float> ar_equipGradeWeight();

    // chestCount chests of defCount equipment draws of a part.
    static std::vector<gacha_chest> drawEquip(equip::en_part part, int chestCount, int defCount);
    // chestCount chests of defCount food draws passing the price filter.
    static std::vector<gacha_chest> drawFood(DataBase::en_priceType priceType, int chestCount, int defCount);
    // The grade a food chest draws: arenaStep ÷ 5 + 1, at most the highest grade of the food table.
    static int foodGrade();

    // Pays priceDia (0 for a free chest) and grants every pull with its history entries, in one
    // transaction. False, with nothing paid or granted, when the diamonds do not reach the price or the
    // save fails. chestCode names the chest in the history (a localisation code).
    static bool grant(const std::vector<gacha_chest>& chests, int priceDia, std::string_view chestCode);
};

// The last draws, newest last, kept in the save ("gachaHistory", at most maxCount entries, each
// "unix time|chest code|defName|grade").
class gacha_history {
public:
    static constexpr std::string_view key = "gachaHistory";
    static constexpr std::size_t maxCount = 100;

    struct entry {
        long long time = 0;
        std::string chest;
        std::string defName;
        int grade = 0;
    };
    static std::vector<entry> read();
    // Appends entries, dropping the oldest beyond maxCount; false when the write failed.
    static bool append(const std::vector<entry>& entries);
};

} // namespace kolva
