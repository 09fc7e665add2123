/*
 * Works out an equipment's reinforced stats and what its next level costs in copies and gold. The
 * reinforced block is cached: finalStats fills it when empty, lvUp recomputes it and readSaved
 * drops it. Code that changes reinforceLv or the base stats in another way must call check, or the
 * old block stays in use.
 */
#include "game/data/equip.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/text/format.h"
#include "game/core/hero.h"
#include "game/data/DataBase.h"
#include "game/flow/game.h"
#include "game/local/localStr.h"

namespace kolva {

const engine::class_desc& equip::static_desc() {
    static const engine::class_desc d = engine::describe<equip>("equip")
                                            .base<saveableDef>()
                                            .field("reinforceLv", &equip::reinforceLv)
                                            .field("part", &equip::part)
                                            .field("stats", &equip::stats)
                                            .done();
    return d;
}

std::string equip::icon() const {
    return engine::compose("sprite/equip/{0}/{1}",
                           {engine::enum_name(part), iconPath.empty() ? defName : iconPath});
}

bool equip::isEquiped() const {
    const auto& worn = DataBase::ar_useEquip;
    // Compares by identity, so another record with the same defName does not count as worn.
    return std::any_of(worn.begin(), worn.end(), [this](const auto& e) { return e.get() == this; });
}

std::string equip::desc() const { return finalStats().desc(); }

std::string equip::labelWithGradeLV() const {
    return engine::compose("[{0}][LV.{1}] {2}", {gradeLabel(grade), reinforceLv, localStr::getStr(nameCode())});
}

std::string equip::labelColorWithGradeLV() const { return gradeColorTag(grade) + labelWithGradeLV() + "</color>"; }

const kolva::stats& equip::finalStats() const {
    if (!_finalStats) check();
    return *_finalStats;
}

void equip::check() const {
    // Levels 0 and 1 both give k = 0 and so the plain base. With a step of 0.6, level 3 gives k =
    // 2 and a factor of 2.2: a base of 10 becomes 22.
    const int k = reinforceLv > 0 ? reinforceLv - 1 : 0;
    const float factor = 1 + DataBase::equipReinforceStatMultiply * static_cast<float>(k);
    kolva::stats final;
    for (const auto& f : stats_fields) {
        const float x = stats.*f.member;
        if (x > 0) final.*f.member = x * factor;
    }
    _finalStats = final;
}

int equip::needCount() const {
    static constexpr int byLevel[] = {0, 3, 4, 5, 7, 8, 9, 11, 12, 13};
    // Owning a grade 1 equipment takes one copy, a higher grade 15. This return also means that
    // entry 0 of the table is not used.
    if (reinforceLv <= 0) return grade < 2 ? 1 : 15;
    if (reinforceLv >= 10) return 15;
    return byLevel[reinforceLv];
}

int equip::reinforcePriceGold() const {
    if (reinforceLv == 0) return 0;
    // The table is read at every third entry: grade 1 uses entry 0, grade 2 entry 3, grade 3 entry
    // 6.
    const float g = game::LvGoldData().at(static_cast<std::size_t>(3 * grade - 3));
    // At level 1 needCount is 3, so the price is about 29 × g. Regrouping the factors can change
    // the single-precision result and with it the rounded price.
    const float price = g * static_cast<float>(needCount()) / 9.0f * 87.0f;
    // The default rounding mode rounds halves to the even neighbour.
    return static_cast<int>(std::nearbyint(price));
}

void equip::lvUp() {
    // Paid before the level rises, because needCount depends on it: going from level 3 to 4 costs
    // 5 copies, while after the raise it would answer 7. No gold is taken here.
    count -= needCount();
    reinforceLv += 1;
    // Comes before the hero's update, so that finalStats already answers for the new level.
    check();
    hero::checkPlayerStats();
    save();
}

void equip::writeSaved(engine::record& out) const {
    out["reinforceLv"] = std::int64_t{reinforceLv};
    out["count"] = std::int64_t{count};
}

void equip::readSaved(const engine::record& in) {
    readInt(in, "reinforceLv", reinforceLv);
    readInt(in, "count", count);
    // The cached block belongs to the level before loading; the next finalStats computes it anew.
    _finalStats.reset();
}

} // namespace kolva
