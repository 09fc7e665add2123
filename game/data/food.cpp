/*
 * Gives a food its icon, description, buff and saved form. Of its fields only the count is saved,
 * so slot, stats and times are not restored from a save. Eating is the use template in the header,
 * which takes its buff from getBuff and then saves the lowered count.
 */
#include "game/data/food.h"

#include <algorithm>

#include "engine/text/format.h"
#include "game/data/DataBase.h"
#include "game/local/localStr.h"

namespace kolva {

const engine::class_desc& food::static_desc() {
    static const engine::class_desc d = engine::describe<food>("food")
                                            .base<saveableDef>()
                                            .field("slot", &food::slot)
                                            .field("stats", &food::stats)
                                            .field("duration", &food::duration)
                                            .field("coolTime", &food::coolTime)
                                            .done();
    return d;
}

std::string food::icon() const { return "sprite/food/" + (iconPath.empty() ? defName : iconPath); }

bool food::isEquiped() const {
    const auto& carried = DataBase::ar_useFood;
    // Looks for this very object, not for a food of the same name.
    return std::any_of(carried.begin(), carried.end(), [this](const auto& f) { return f.get() == this; });
}

std::string food::desc() const {
    // The colour run opened here is closed in both branches below, so a change to either must keep
    // its closing tag. Equal times, such as 10 and 10, show only the duration line.
    std::string text =
        "<color=#FFBB33>" + localStr::getStr("duration") + " " + engine::to_text(duration, "0.#") + "s";
    if (coolTime != duration)
        text += "\n" + localStr::getStr("coolTime") + " " + engine::to_text(coolTime, "0.#") + "s</color>\n";
    else
        text += "</color>\n";
    return text + stats->desc();
}

// The buff holds a share of the stats block, not a copy: the block outlives the food while a buff
// needs it, and a later change to it shows in running buffs.
buff food::getBuff() const { return buff(std::shared_ptr<const kolva::stats>(stats), duration); }

void food::writeSaved(engine::record& out) const { out["count"] = std::int64_t{count}; }

void food::readSaved(const engine::record& in) { readInt(in, "count", count); }

} // namespace kolva
