/*
 * Draws chests of equipment or food, grants them for a diamond price and keeps a bounded history
 * of the draws. The two draw methods only pick and change nothing the player owns. Their result
 * goes to grant, which pays, raises the counts and adds the history inside one store transaction.
 * The counts also live in the records in memory, so grant puts them back itself when the commit
 * fails. The history is a list of text lines, oldest first.
 */
#include "game/data/gacha.h"

#include "engine/store/store_error.h"
#include <algorithm>
#include <charconv>
#include <chrono>

#include "engine/core/log.h"
#include "engine/store/kv_store.h"
#include "game/data/currency.h"
#include "game/data/storage.h"
#include "game/util/verse.h"

namespace kolva {

// Entry 0 is grade 1, here and in the weights below. Both lists need the same length, since an
// index drawn from the weights also picks the copies: grade 3 gives 5.
std::vector<int> gacha::ar_equipGradeCount() { return {15, 15, 5, 5}; }
// The weights add up to 100, so each reads as a per cent: 50 for grade 1, 2 for grade 4.
std::vector<float> gacha::ar_equipGradeWeight() { return {50, 38, 10, 2}; }

std::vector<gacha_chest> gacha::drawEquip(equip::en_part part, int chestCount, int defCount) {
    const std::vector<float> weights = ar_equipGradeWeight();
    const std::vector<int> copies = ar_equipGradeCount();
    // A negative chest count gives no chests instead of a huge size after the cast.
    std::vector<gacha_chest> chests(static_cast<std::size_t>(std::max(0, chestCount)));
    for (gacha_chest& chest : chests)
        for (int d = 0; d < defCount; ++d) {
            const int index = verse::randomWeightIndex(weights);
            // No index was picked; the chest simply gets one pull fewer.
            if (index < 0) continue;
            const int grade = index + 1;
            std::shared_ptr<equip> e = DataBase::findEquip(grade, part);
            if (!e) {
                engine::log_info("gacha: no " + engine::enum_name(part) + " of grade " + std::to_string(grade) +
                                 " to draw; the draw is dropped");
                continue;
            }
            chest.push_back({e, copies[static_cast<std::size_t>(index)]});
        }
    return chests;
}

int gacha::foodGrade() {
    int highest = 1;
    for (const auto& f : DataBase::ar_food) highest = std::max(highest, f->grade);
    // One grade more for every 5 arena steps, capped at the best grade among the foods: step 12
    // gives 12 / 5 + 1 = 3, or 2 when no food is above grade 2. Without foods it is 1.
    return std::min(DataBase::arenaStep() / 5 + 1, highest);
}

std::vector<gacha_chest> gacha::drawFood(DataBase::en_priceType priceType, int chestCount, int defCount) {
    const int grade = foodGrade();
    std::vector<gacha_chest> chests(static_cast<std::size_t>(std::max(0, chestCount)));
    for (gacha_chest& chest : chests)
        for (int d = 0; d < defCount; ++d) {
            std::shared_ptr<food> f = DataBase::findFood(grade, priceType);
            if (!f) {
                engine::log_info("gacha: no food of grade " + std::to_string(grade) +
                                 " to draw; the draw is dropped");
                continue;
            }
            chest.push_back({f, foodCount});
        }
    return chests;
}

bool gacha::grant(const std::vector<gacha_chest>& chests, int priceDia, std::string_view chestCode) {
    // A negative price counts as free, so a grant cannot pay diamonds out.
    if (priceDia < 0) priceDia = 0;
    engine::kv_store& data = storage::data();
    const int dia = DataBase::dia();
    // Refused before a count or the balance is touched, so there is nothing to put back.
    if (dia < priceDia) return false;

    // The counts before, to put back when the save fails.
    std::vector<std::pair<saveableDef*, int>> before;
    std::vector<gacha_history::entry> history;
    const long long now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    bool saved = false;
    {
        // The inner block ends the transaction before the counts are restored below.
        engine::kv_store::transaction t(data);
        if (priceDia > 0) DataBase::dia(currency::add(dia, -priceDia));
        for (const gacha_chest& chest : chests)
            for (const gacha_pull& p : chest) {
                if (!p.def) continue;
                // Noted for each pull, before the change. An item with 4 copies drawn twice for 5
                // is noted as 4 and then 9; undoing from the last note leaves 4.
                before.emplace_back(p.def.get(), p.def->count);
                // The sum is clamped, so a count near the int limit stops there instead of
                // wrapping.
                p.def->count = currency::add(p.def->count, p.count);
                p.def->save();
                history.push_back({now, std::string(chestCode), p.def->defName, p.def->grade});
            }
        // The answer can be ignored, because a failed write here shows up in the commit.
        gacha_history::append(history);
        saved = t.commit();
    }
    if (saved) return true;
    // Put back in reverse, so an item drawn twice returns to its first count.
    for (auto it = before.rbegin(); it != before.rend(); ++it) it->first->count = it->second;
    engine::log_error("gacha: the chest could not be saved; nothing paid, nothing granted");
    return false;
}

std::vector<gacha_history::entry> gacha_history::read() {
    std::vector<entry> out;
    for (const std::string& line : storage::data().get_string_list(key)) {
        entry e;
        std::string_view rest = line;
        std::string_view parts[4];
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i) {
            const auto bar = rest.find('|');
            // The first three parts must end at a bar and the fourth must not: "5|a|b" fails at
            // the third part, "5|a|b|1|x" at the fourth.
            ok = (bar == std::string_view::npos) == (i == 3);
            parts[i] = rest.substr(0, bar);
            if (bar != std::string_view::npos) rest.remove_prefix(bar + 1);
        }
        // The leading ok keeps the numbers from being read out of parts that were not filled.
        // from_chars reports a bad number by its code and does not throw.
        ok = ok && std::from_chars(parts[0].data(), parts[0].data() + parts[0].size(), e.time).ec == std::errc{} &&
             std::from_chars(parts[3].data(), parts[3].data() + parts[3].size(), e.grade).ec == std::errc{};
        if (!ok) continue; // a damaged line is skipped
        e.chest = parts[1];
        e.defName = parts[2];
        out.push_back(std::move(e));
    }
    return out;
}

bool gacha_history::append(const std::vector<entry>& entries) {
    if (entries.empty()) return true;
    // Works on the raw lines, so damaged ones that read skips are kept and count towards maxCount.
    std::vector<std::string> lines = storage::data().get_string_list(key);
    for (const entry& e : entries)
        lines.push_back(std::to_string(e.time) + "|" + e.chest + "|" + e.defName + "|" + std::to_string(e.grade));
    // New lines go to the end, so the oldest are cut: with two lines too many, the first two go.
    if (lines.size() > maxCount) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(maxCount));
    try {
        storage::data().set_string_list(key, lines);
    } catch (const engine::store_write_error&) {
        return false; // logged by the store; inside a transaction the failure dooms it instead
    }
    return true;
}

} // namespace kolva
