/*
 * Turns snapshots of the game into running totals by comparing each observe() call with the one
 * before. The hero and the items are tracked by packed id: a different hero starts a fresh
 * comparison, and an item counts when its id was not in the previous call's list. The totals are
 * never reset here.
 */
#include "game/flow/run_stats.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "game/core/hero.h"
#include "game/core/item_equip.h"
#include "game/core/item_gold.h"
#include "game/data/equip.h"
#include "game/data/food.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"

namespace kolva {

void run_stats::observe(double gameTime) {
    const hero* h = game::playerHero ? game::playerHero->get_component<hero>() : nullptr;
    const std::uint64_t id = h ? game::playerHero.id().packed() : 0;
    // Levels and revives are compared only within one hero; another hero's higher level would
    // otherwise look like a gain.
    if (h && id == heroId_) {
        // A jump from 3 to 5 adds entries for 4 and 5 with the same time. After a drop the loop
        // does not run, and lastLv_ follows the level down.
        for (int lv = lastLv_ + 1; lv <= h->scaleLv(); ++lv) levelUps_.push_back({gameTime, lv});
        if (h->isDead && !wasDead_) deaths_.push_back(gameTime);
        if (!h->isDead && wasDead_) ++revives_;
    } else if (h && h->isDead) {
        // A hero first seen dead died before anyone watched; it still counts.
        deaths_.push_back(gameTime);
    }
    heroId_ = id;
    lastLv_ = h ? h->scaleLv() : 0;
    wasDead_ = h && h->isDead;

    // The items on the floor now, kept sorted so that finding the new ones costs a binary search each.
    std::vector<std::uint64_t>& now = seenItems_;
    now.clear();
    // Without a map the list stays empty, and the swap at the end then clears the known ids too.
    if (const dungeon* map = dungeon::instance) {
        now.reserve(map->ar_item.size());
        for (const engine::object_ref& r : map->ar_item) {
            const engine::game_object* o = r.get();
            if (!o) continue;
            const std::uint64_t itemId = r.id().packed();
            now.push_back(itemId);
            if (std::binary_search(knownItems_.begin(), knownItems_.end(), itemId)) continue;
            if (const auto* e = o->get_component<item_equip>()) {
                if (const auto& eq = e->carriedEquip()) {
                    // Grade 1 lands at index 0; a grade outside the range is not counted.
                    if (eq->grade >= 1 && eq->grade <= DataBase::gradeCount)
                        drops_.equipByGrade[eq->grade - 1] += e->copies();
                } else if (e->carriedFood()) {
                    drops_.food += e->copies();
                }
            } else if (const auto* g = o->get_component<item_gold>()) {
                drops_.gold += g->getAmount();
                ++drops_.coins;
            }
        }
    }
    // The next call's binary search relies on this order, so the sort comes before the swap.
    std::sort(now.begin(), now.end());
    std::swap(knownItems_, now);
}

} // namespace kolva
