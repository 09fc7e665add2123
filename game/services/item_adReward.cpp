/*
 * Trades a rewarded ad for a free chest, a limited number of times per period. Each update refills
 * the uses from the wall clock and rewrites the caption when its text has changed. A touch by the
 * player's hero only starts the ad; the count drops later, when the ad calls the reward operation
 * on this object and a chest was really opened. The count and the period's start live in the
 * preferences under saveCode, so two stands with the same code share them.
 */
#include "game/services/item_adReward.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "game/core/unit.h"
#include "game/data/storage.h"
#include "game/flow/game.h"
#include "game/local/localStr.h"
#include "game/services/ads_manager.h"
#include "game/services/free_chest.h"
#include "game/ui/pop_message.h"
#include "game/util/rand.h"
#include "game/util/verse.h"

namespace kolva {

const engine::class_desc& item_adReward::static_desc() {
    static const engine::class_desc d =
        engine::describe<item_adReward>("item_adReward")
            .base<item>()
            .field("chestType", &item_adReward::type) // "type" names the class in content
            .field("ar_equipPart", &item_adReward::ar_equipPart)
            .reference("tx", &item_adReward::tx)
            .field("title", &item_adReward::title)
            .field("saveCode", &item_adReward::saveCode)
            .field("maxCount", &item_adReward::maxCount)
            .op(rewardOp, &item_adReward::reward)
            .done();
    return d;
}

int item_adReward::leftCount() const {
    return static_cast<int>(storage::prefs().get_int(saveCode + "_leftCount", maxCount));
}

void item_adReward::setLeftCount(int n) { storage::prefs().set_int(saveCode + "_leftCount", n); }

engine::ticks item_adReward::lastTime() const {
    engine::kv_store& prefs = storage::prefs();
    const std::string key = saveCode + "_lastTime";
    const engine::ticks now = engine::wall_clock::current().now();
    // The first read has to store the start: without this write it would be "now" at every call
    // and no full period could ever pass.
    if (!prefs.has_key(key)) {
        prefs.set_string(key, engine::ticks_text(now));
        return now;
    }
    const engine::saved_time t = engine::read_saved_time(prefs.get_string(key), now);
    // The corrected time is written back, so that a clock once set ahead does not hold up the
    // refill until that date comes.
    if (t.was_future) prefs.set_string(key, engine::ticks_text(t.value));
    return t.value;
}

void item_adReward::refill() {
    const engine::ticks start = lastTime();
    // The division drops the part period. At 2.5 days after the start it gives 2, the start moves
    // on by exactly 2 days, and half a day of the new period has already run.
    const engine::ticks periods = (engine::wall_clock::current().now() - start) / genTime;
    if (periods <= 0) return;
    storage::prefs().set_string(saveCode + "_lastTime", engine::ticks_text(start + periods * genTime));
    // The count is set, not added to: several missed periods still give maxCount uses.
    setLeftCount(maxCount);
}

std::string item_adReward::caption() const {
    const int left = leftCount();
    if (left <= 0) return localStr::getStr(title) + "\n(" + engine::format_hms(leftTime()) + ")";
    return verse::Param("{0} ({1}/{2})", localStr::getStr(title), left, maxCount);
}

void item_adReward::on_update() {
    if (!storage::attached()) return;
    refill();
    const std::string text = caption();
    if (text == shown_) return;
    shown_ = text;
    if (engine::text_element* t = tx.get()) t->text = text;
}

void item_adReward::use(unit& u) {
    if (!game::playerHero || &u.object() != game::playerHero.get()) return;
    if (leftCount() <= 0) return;
    if (ads_manager::instance) {
        // The reward comes back by operation name, so rewardOp must stay the name registered in
        // static_desc.
        ads_manager::instance->showRewardAd(&object(), rewardOp);
    } else if (pop_message::instance) {
        pop_message::instance->open(localStr::getStr("cantAd"));
    }
}

void item_adReward::reward() {
    // Asked again here because the count may have changed between the touch and the end of the ad.
    if (leftCount() <= 0) return;
    bool opened = false;
    if (type == en_type::equip) {
        if (ar_equipPart.empty()) {
            engine::log_error(object().path() + ": item_adReward has no ar_equipPart to draw from");
            return;
        }
        const int n = static_cast<int>(ar_equipPart.size());
        opened = free_chest::openEquip(ar_equipPart[engine::shared_random().range_int(0, n)], title);
    } else {
        opened = free_chest::openFood(
            rand::chance(0.5f) ? DataBase::en_priceType::gold : DataBase::en_priceType::dia, title);
    }
    // A chest that could not be saved keeps the use: the ad is owed again.
    if (opened) setLeftCount(leftCount() - 1);
}

} // namespace kolva
