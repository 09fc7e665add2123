/*
 * Sums, scales and describes stat blocks. Two tables drive the work through member pointers:
 * stats_fields lists what is registered and added up, desc_lines what the player reads and in
 * which order. A new field therefore needs an entry in both, or it is left out of sums or of
 * descriptions without any error. The text methods treat values of 0 or below as absent, while the
 * sums take them as they are.
 */
#include "game/core/stats.h"

#include <algorithm>
#include <stdexcept>

#include "engine/text/format.h"
#include "game/core/buff.h"
#include "game/core/util.h"
#include "game/flow/game.h"
#include "game/local/localStr.h"

namespace kolva {

const engine::class_desc& stats::static_desc() {
    static const engine::class_desc d = [] {
        engine::describe<stats> b("stats");
        // The names registered here come from the same table that addOtherStats walks, so
        // registration and summing cover the same fields.
        for (const auto& f : stats_fields) b.field(std::string(f.name), f.member);
        return b.done();
    }();
    return d;
}

bool stats::deals(dmg::en_type type) const {
    switch (type) {
    case dmg::en_type::phy:
        return dmg_phy > 0;
    case dmg::en_type::fire:
        return dmg_fire > 0;
    case dmg::en_type::water:
        return dmg_water > 0;
    case dmg::en_type::air:
        return dmg_air > 0;
    }
    // Reached when the value is none of the four types, for example after a cast from a number.
    return false;
}

std::vector<dmg::en_type> stats::ar_dmgType() const {
    std::vector<dmg::en_type> types;
    // The list is written out in the order callers get the types; a new type has to be added here
    // as well as in deals.
    for (const dmg::en_type t : {dmg::en_type::phy, dmg::en_type::fire, dmg::en_type::water, dmg::en_type::air})
        if (deals(t)) types.push_back(t);
    return types;
}

void stats::addOtherStats(const stats& _stats) {
    // Fractions add up and do not compound: two bonuses of 0.25 make 0.5. Negative values lower
    // the sum.
    for (const auto& f : stats_fields) this->*f.member += _stats.*f.member;
}

void stats::addOtherStats(const std::vector<stats>& ar_stats) {
    for (const auto& s : ar_stats) addOtherStats(s);
}

void stats::addOtherStats(const std::vector<buff>& ar_buff) {
    for (const auto& b : ar_buff)
        if (b.stats) addOtherStats(*b.stats);
}

void stats::lvMultiplyForMonster(int lv) {
    const std::vector<float>& table = game::LvStatData();
    // Checked before any field is touched, so a bad level leaves the block unchanged. Testing lv <
    // 1 first keeps negative levels from reaching the unsigned cast.
    if (lv < 1 || static_cast<std::size_t>(lv) > table.size())
        throw std::out_of_range("lvMultiplyForMonster: no monster level " + std::to_string(lv));
    const float m = table[lv - 1];
    // Multiplies in place, so a second call on the same block would scale it again.
    hp *= m;
    hpRegen *= m;
    dmg_phy *= m;
    dmg_fire *= m;
    dmg_water *= m;
    dmg_air *= m;
}

namespace {

// Tells how a value is printed: flat as it stands, percent multiplied by 100 with a % sign.
enum class line_kind { flat, percent };

struct desc_line {
    float stats::*member;
    const char* code;
    line_kind kind;
};

// The order of the description, which is not the order of the fields: damage first, then critical hits,
// health, speed, resistances, avoidance and life steal. A flat value and its bonus share a label.
constexpr desc_line desc_lines[] = {
    {&stats::dmg_phy, "stat_dmg_phy", line_kind::flat},
    {&stats::dmgPer_phy, "stat_dmg_phy", line_kind::percent},
    {&stats::dmg_fire, "stat_dmg_fire", line_kind::flat},
    {&stats::dmgPer_fire, "stat_dmg_fire", line_kind::percent},
    {&stats::dmg_water, "stat_dmg_water", line_kind::flat},
    {&stats::dmgPer_water, "stat_dmg_water", line_kind::percent},
    {&stats::dmg_air, "stat_dmg_air", line_kind::flat},
    {&stats::dmgPer_air, "stat_dmg_air", line_kind::percent},
    {&stats::dmgPer_all, "stat_dmg_all", line_kind::percent},
    {&stats::critChance_phy, "stat_critChance_phy", line_kind::percent},
    {&stats::critChance_elimental, "stat_critChance_elimental", line_kind::percent},
    {&stats::critPer_phy, "stat_critPer_phy", line_kind::percent},
    {&stats::critPer_elimental, "stat_critPer_elimental", line_kind::percent},
    {&stats::hp, "stat_hp", line_kind::flat},
    {&stats::hpPer, "stat_hp", line_kind::percent},
    {&stats::hpRegen, "stat_hpRegen", line_kind::flat},
    {&stats::hpRegenPer, "stat_hpRegen", line_kind::percent},
    {&stats::attackRange, "stat_attackRange", line_kind::percent},
    {&stats::attackSpeed, "stat_attackSpeed", line_kind::percent},
    {&stats::moveSpeed, "stat_moveSpeed", line_kind::percent},
    {&stats::resist_phy, "stat_resist_phy", line_kind::flat},
    {&stats::resist_fire, "stat_resist_fire", line_kind::flat},
    {&stats::resist_water, "stat_resist_water", line_kind::flat},
    {&stats::resist_air, "stat_resist_air", line_kind::flat},
    {&stats::resist_all, "stat_resist_all", line_kind::flat},
    {&stats::avoid, "stat_avoid", line_kind::flat},
    {&stats::lifeSteal_phy, "stat_lifeSteal_phy", line_kind::percent},
    {&stats::lifeSteal_elimental, "stat_lifeSteal_elimental", line_kind::percent},
};

// Indexed by the number of the dmg::en_type value, which typeList also casts back to the type for
// its colour. The arrays given to typeList must keep this order: phy, fire, water, air.
constexpr const char* type_codes[] = {"type_phy", "type_fire", "type_water", "type_air"};

// ", "-joined coloured type names of the four fields that are positive, in type order.
std::string typeList(const float (&values)[4]) {
    std::string list;
    for (int t = 0; t < 4; ++t) {
        if (!(values[t] > 0)) continue;
        if (!list.empty()) list += ", ";
        list +=
            util::dmgTypeColorCode(static_cast<dmg::en_type>(t)) + localStr::getStr(type_codes[t]) + "</color>";
    }
    return list;
}

} // namespace

std::string stats::desc() const {
    std::string text;
    for (const auto& line : desc_lines) {
        const float v = this->*line.member;
        // Written as a negated test so that NaN is skipped along with 0 and negative values.
        if (!(v > 0)) continue;
        if (!text.empty()) text += "\n";
        text += localStr::getStr(line.code);
        // The flat pattern writes no sign, so the plus is added by hand; the percent pattern
        // brings its own. A flat 5 ends in "+5", a fraction of 0.25 in "+25%".
        if (line.kind == line_kind::flat) {
            text += " +";
            text += engine::to_text(v, "0.#");
        } else {
            text += " ";
            text += engine::to_text(v * 100, "+0.#;-0.#");
            text += "%";
        }
    }
    return text;
}

std::string stats::descChange(const stats& worn) const {
    static constexpr const char* up = "<color=#44DD66FF>";
    static constexpr const char* down = "<color=#FF5544FF>";
    std::string text;
    for (const auto& line : desc_lines) {
        // Fields that are 0 or negative count as absent, as in desc.
        const float mine = std::max(0.0f, this->*line.member);
        const float theirs = std::max(0.0f, worn.*line.member);
        const float change = mine - theirs;
        const std::string shown = line.kind == line_kind::flat ? engine::to_text(change, "+0.#;-0.#")
                                                               : engine::to_text(change * 100, "+0.#;-0.#") + "%";
        // A change too small to show as a digit is no change.
        if (shown == "+0" || shown == "-0" || shown == "+0%" || shown == "-0%") continue;
        if (!text.empty()) text += "\n";
        // The colour follows the sign of the change: a fraction of 0.25 against a worn 0.1 gives a
        // green "+15%", and 3 hp against a worn 5 a red "-2".
        text += change > 0 ? up : down;
        text += localStr::getStr(line.code);
        text += " ";
        text += shown;
        text += "</color>";
    }
    return text;
}

std::string stats::descForCompatibility() const {
    // The attack label is written even when no flat damage is positive; the list after it is then
    // empty.
    std::string text = localStr::getStr("attackType") + " : " + typeList({dmg_phy, dmg_fire, dmg_water, dmg_air});
    // A positive resistance of any size lists its type here. resist_all is not consulted, so a
    // block with that rating alone gets no immunity line.
    const std::string immune = typeList({resist_phy, resist_fire, resist_water, resist_air});
    if (!immune.empty()) {
        text += "\n";
        text += localStr::getStr("immune");
        text += " : ";
        text += immune;
    }
    return text;
}

} // namespace kolva
