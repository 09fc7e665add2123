/*
 * Plays a town visit by pressing the buttons of the equipment pop-up and the chest rows, then
 * reads the shared DataBase tables to see what changed. The handlers' outcomes are judged by
 * comparing an item's level, copies or worn state, or the diamonds, before and after. Items are
 * ranked by one number, the sum of their stats measured against grade 1 items of the same part.
 * townTurn runs the steps in passes, since a later step can open work for an earlier one, and
 * stops when a pass changes nothing.
 */
#include "game/flow/balance_policy.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

#include "engine/scene/scene.h"
#include "game/data/DataBase.h"
#include "game/data/inven.h"
#include "game/ui/list_shop_chest.h"
#include "game/ui/pop_equip_info.h"
#include "game/ui/pop_gacha.h"

namespace kolva {

namespace {

using field = float stats::*;
// The stats that count towards an item's strength. A stat left out of this list adds nothing, and
// one added to it needs the array size raised too.
constexpr std::array<field, 28> stat_fields{&stats::hp,
                                            &stats::hpPer,
                                            &stats::hpRegen,
                                            &stats::hpRegenPer,
                                            &stats::attackRange,
                                            &stats::attackSpeed,
                                            &stats::moveSpeed,
                                            &stats::avoid,
                                            &stats::critChance_phy,
                                            &stats::critChance_elimental,
                                            &stats::critPer_phy,
                                            &stats::critPer_elimental,
                                            &stats::dmg_phy,
                                            &stats::dmg_fire,
                                            &stats::dmg_water,
                                            &stats::dmg_air,
                                            &stats::dmgPer_phy,
                                            &stats::dmgPer_fire,
                                            &stats::dmgPer_water,
                                            &stats::dmgPer_air,
                                            &stats::dmgPer_all,
                                            &stats::resist_phy,
                                            &stats::resist_fire,
                                            &stats::resist_water,
                                            &stats::resist_air,
                                            &stats::resist_all,
                                            &stats::lifeSteal_phy,
                                            &stats::lifeSteal_elimental};

// A part outside the table yields a shared empty list, static so that the returned reference stays
// valid. A negative part turns into a huge index in the cast and fails the same check.
const std::vector<std::shared_ptr<equip>>& partList(equip::en_part part) {
    static const std::vector<std::shared_ptr<equip>> none;
    const auto p = static_cast<std::size_t>(part);
    return p < DataBase::ar_equip.size() ? DataBase::ar_equip[p] : none;
}

// The largest base value of a field among the grade 1 items of the part (1 when none has it).
float fieldScale(equip::en_part part, field f) {
    // With grade 1 items of 20 and 50 hp the scale is 50, so an item with 75 hp gets 1.5 for that
    // field. The fallback of 1 avoids a division by zero and lets a field no grade 1 item has
    // count at its raw value.
    float best = 0;
    for (const auto& e : partList(part))
        if (e && e->grade == 1) best = std::max(best, e->stats.*f);
    return best > 0 ? best : 1.0f;
}

// The reference is to the live slot, so it shows a newly equipped item at once; copy the pointer
// to hold on to the item itself.
const std::shared_ptr<equip>& worn(equip::en_part part) {
    static const std::shared_ptr<equip> none;
    const auto p = static_cast<std::size_t>(part);
    return p < DataBase::ar_useEquip.size() ? DataBase::ar_useEquip[p] : none;
}

// The steps that end with popup().close() reach this even when they had nothing to do, so a scene
// without the pop-up throws on the first craftAll, after openChests has already run.
pop_equip_info& popup() {
    if (!pop_equip_info::instance)
        throw std::runtime_error("the town turn needs the equipment pop-up, and this scene has none");
    return *pop_equip_info::instance;
}

// Every equipment of every part, in table order.
template <class F> void forEachEquip(F&& f) {
    for (const auto& list : DataBase::ar_equip)
        for (const auto& e : list)
            if (e) f(e);
}

// An empty slot scores 0, so an item with a positive score beats it.
float wornScore(equip::en_part part) {
    const auto& w = worn(part);
    return w ? balance_policy::score(*w) : 0.0f;
}

} // namespace

// Level 0 means not crafted yet: such an item may have copies but scores 0 until craftAll or
// buyWithGold raises it.
float balance_policy::score(const equip& e) { return e.reinforceLv > 0 ? strength(e) : 0.0f; }

// Fields at or below 0 are skipped, so a negative stat doesn't lower the sum. An item with 75 hp
// against a scale of 50 and 6 dmg_phy against 4 gets 1.5 + 1.5 = 3.
float balance_policy::strength(const equip& e) {
    const kolva::stats& s = e.finalStats();
    float sum = 0;
    for (const field f : stat_fields)
        if (s.*f > 0) sum += s.*f / fieldScale(e.part, f);
    return sum;
}

float balance_policy::power() {
    float sum = 0;
    for (const auto& w : DataBase::ar_useEquip)
        if (w) sum += score(*w);
    return sum;
}

// Divides by the number of parts and not of worn items: three grade 2 items with three empty slots
// give 6 / 6 = 1.
float balance_policy::wornGrade() {
    int sum = 0;
    for (const auto& w : DataBase::ar_useEquip)
        if (w && w->reinforceLv > 0) sum += w->grade;
    return static_cast<float>(sum) / static_cast<float>(DataBase::partCount);
}

int balance_policy::craftAll() {
    int made = 0;
    forEachEquip([&](const std::shared_ptr<equip>& e) {
        // Levels above 0 are left to reinforceWorn, which weighs their price in gold.
        if (e->reinforceLv != 0 || e->count < e->needCount()) return;
        // OnBtUpgrade takes no item, so the item has to be opened first. In this code upgrades and
        // equipping follow an open with inven, purchases and combines one with shop.
        popup().open(e, inven::en_type::inven);
        popup().OnBtUpgrade();
        if (e->reinforceLv > 0) ++made;
    });
    popup().close();
    return made;
}

int balance_policy::equipBest() {
    int changes = 0;
    for (int p = 0; p < DataBase::partCount; ++p) {
        const auto part = static_cast<equip::en_part>(p);
        std::shared_ptr<equip> best;
        float bestScore = 0;
        for (const auto& e : partList(part)) {
            if (!e || e->reinforceLv <= 0) continue;
            const float s = score(*e);
            // The comparison is strict, so of equal items the first in table order is kept.
            if (!best || s > bestScore) best = e, bestScore = s;
        }
        // An item that only equals the worn one is not put on. Without this, ties could be swapped
        // back and forth and townTurn would keep counting moves.
        if (!best || best->isEquiped() || bestScore <= wornScore(part)) continue;
        popup().open(best, inven::en_type::inven);
        popup().OnBtEquip();
        if (best->isEquiped()) ++changes;
    }
    popup().close();
    return changes;
}

int balance_policy::combineOutgrown() {
    int combines = 0;
    forEachEquip([&](const std::shared_ptr<equip>& e) {
        // Items of the last grade have nothing to combine into, and fewer copies than one set
        // needs can't be combined.
        if (e->grade >= DataBase::gradeCount || e->count < DataBase::combineNeedCount) return;
        const auto& w = worn(e->part);
        // Stays false for an item that isn't worn when its part is empty, as there is nothing to
        // compare it with. Uncrafted copies of the same grade as the worn item are kept too.
        bool outgrown = false;
        if (e->isEquiped())
            outgrown = e->reinforceLv >= DataBase::maxReinforce; // nothing left to spend its copies on
        else if (e->reinforceLv > 0)
            outgrown = w && score(*e) < score(*w); // a spare that will never be worn again
        else
            outgrown = w && w->grade > e->grade; // copies towards an item of a grade already beaten
        if (!outgrown) return;
        // Whole sets only: if a set took 3 copies, 7 copies would make 2 sets and leave 1.
        const int sets = e->count / DataBase::combineNeedCount;
        const int before = e->count;
        popup().open(e, inven::en_type::shop);
        popup().OnBtCombine(sets);
        // Counted from the copies that really went, so a refused combine adds 0.
        combines += (before - e->count) / DataBase::combineNeedCount;
    });
    popup().close();
    return combines;
}

// Raises one level per round and picks again, because both the gold and the item's next price may
// have changed.
int balance_policy::reinforceWorn() {
    int ups = 0;
    for (;;) {
        std::shared_ptr<equip> cheapest;
        int price = std::numeric_limits<int>::max();
        const int gold = DataBase::gold();
        for (const auto& w : DataBase::ar_useEquip) {
            if (!w || w->reinforceLv <= 0 || w->reinforceLv >= DataBase::maxReinforce) continue;
            // Items short of copies are passed over here; buyWithGold looks at what those copies
            // cost.
            if (w->count < w->needCount()) continue;
            const int p = w->reinforcePriceGold();
            if (p <= gold && p < price) cheapest = w, price = p;
        }
        if (!cheapest) break;
        // Kept to compare after the press. If the level didn't move, the next round would pick the
        // same item again and the loop would not end.
        const int lv = cheapest->reinforceLv;
        popup().open(cheapest, inven::en_type::inven);
        popup().OnBtUpgrade();
        if (cheapest->reinforceLv == lv) break; // refused (the save failed): stop here
        ++ups;
    }
    popup().close();
    return ups;
}

int balance_policy::buyWithGold() {
    int steps = 0;
    for (;;) {
        // The cheapest step the gold reaches: the item, the copies to buy, and what the step costs in all.
        std::shared_ptr<equip> pick;
        int buy = 0;
        // Copies times price can pass the range of int: 3000 copies at 1000000 gold make
        // 3000000000.
        long long cost = std::numeric_limits<long long>::max();
        const long long gold = DataBase::gold();
        const int arenaStep = DataBase::arenaStep();
        // Weighs one item and keeps it if it is the cheapest so far; extra is the gold its upgrade
        // takes on top of the copies. Items without a gold price or above the player's arena step
        // are out.
        auto consider = [&](const std::shared_ptr<equip>& e, long long extra) {
            if (e->priceGold <= 0 || e->needArenaStepForBuy > arenaStep) return;
            // With 10 copies needed, 7 owned, a price of 50 and an extra of 200, the step costs 3
            // * 50 + 200 = 350. The gold must cover the whole sum, so that copies aren't bought
            // for a level that can't be paid.
            const int missing = std::max(0, e->needCount() - e->count);
            const long long c = static_cast<long long>(missing) * e->priceGold + extra;
            // Nothing missing means nothing to buy; those items belong to craftAll and
            // reinforceWorn.
            if (missing > 0 && c <= gold && c < cost) pick = e, buy = missing, cost = c;
        };
        for (int p = 0; p < DataBase::partCount; ++p) {
            const auto part = static_cast<equip::en_part>(p);
            const auto& w = worn(part);
            if (w && w->reinforceLv > 0 && w->reinforceLv < DataBase::maxReinforce)
                consider(w, w->reinforcePriceGold());
            // Uncrafted items are compared by strength, since their score is 0 until they are
            // crafted.
            const float now = wornScore(part);
            for (const auto& e : partList(part))
                if (e && e->reinforceLv == 0 && strength(*e) > now) consider(e, 0);
        }
        if (!pick) break;
        // Unchanged copies after the purchase end the loop, which would otherwise choose the same
        // step again.
        const int before = pick->count;
        popup().open(pick, inven::en_type::shop);
        popup().OnBtBuyGold(buy);
        if (pick->count == before) break; // refused (the save failed): stop here
        popup().open(pick, inven::en_type::inven);
        popup().OnBtUpgrade(); // crafts it, or raises the worn item's level
        ++steps;
    }
    popup().close();
    return steps;
}

int balance_policy::openChests(engine::scene& s, int diaReserve) {
    // Collected once and used through all the purchases, so the rows must outlive the loop.
    std::vector<list_shop_chest*> rows;
    for (engine::component* c : s.components_of(list_shop_chest::static_desc()))
        rows.push_back(static_cast<list_shop_chest*>(c));
    int opened = 0;
    for (;;) {
        // The affordable chest of the part whose worn item is weakest (its grade, then its level).
        list_shop_chest* pick = nullptr;
        int pickRank = std::numeric_limits<int>::max();
        const int dia = DataBase::dia();
        for (list_shop_chest* r : rows) {
            // A price equal to what lies above the reserve still passes: with 500 diamonds and a
            // reserve of 100, a chest at 400 is bought and 100 remain.
            if (r->price <= 0 || dia - r->price < diaReserve) continue;
            const auto& w = worn(r->rewardPart);
            // Grade outweighs level as long as levels stay below 100: grade 2 level 5 gives 205,
            // grade 1 level 30 gives 130. An empty part ranks 0 and comes first.
            const int rank = w && w->reinforceLv > 0 ? w->grade * 100 + w->reinforceLv : 0;
            if (rank < pickRank) pick = r, pickRank = rank;
        }
        if (!pick) break;
        pick->Buy();
        if (DataBase::dia() == dia) break; // nothing was bought (the save failed)
        ++opened;
        // This pop-up is optional, unlike the equipment one.
        if (pop_gacha::instance) pop_gacha::instance->skip();
    }
    return opened;
}

balance_policy::spent balance_policy::townTurn(engine::scene& s, int diaReserve) {
    const long long gold0 = DataBase::gold(), dia0 = DataBase::dia();
    // At most 8 passes, so the turn ends even if the steps keep finding work.
    for (int pass = 0; pass < 8; ++pass) {
        int moves = openChests(s, diaReserve);
        // The order matters: equipBest considers only crafted items, combineOutgrown judges by
        // what is worn by then, and reinforceWorn spends gold on levels whose copies are at hand
        // before buyWithGold pays for more copies.
        moves += craftAll();
        moves += equipBest();
        moves += combineOutgrown();
        moves += reinforceWorn();
        moves += buyWithGold();
        // Puts on what buyWithGold has just crafted, so the next pass compares with the new item.
        moves += equipBest();
        if (moves == 0) break;
    }
    spent out;
    // Net amounts: going from 1000 to 400 reports 600, while a balance that rose reports 0.
    out.gold = std::max(0LL, gold0 - DataBase::gold());
    out.dia = std::max(0LL, dia0 - DataBase::dia());
    return out;
}

} // namespace kolva
