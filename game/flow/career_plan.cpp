/*
 * Chooses the next place to play from the results reported through farmed and arenaTried, which
 * next and dungeonFor only read.
 */
#include "game/flow/career_plan.h"

#include <algorithm>

namespace kolva {

career_plan::career_plan(int dungeonCount, int arenaSteps)
    : dungeonCount_(dungeonCount), arenaSteps_(arenaSteps) {}

int career_plan::dungeonFor(float power) const {
    // One deeper than the deepest survived, unless that one killed a player as strong as this one.
    int d = std::min(dungeonCount_, deepest_ + 1);
    // With deepest_ 4 and a death in dungeon 5 at power 8, a power of 8 goes back to 4 and 8.1
    // tries 5 again. Dungeon 1 is the floor, whatever happened there.
    while (d > 1) {
        const auto it = diedAt_.find(d);
        if (it == diedAt_.end() || power > it->second) break;
        --d;
    }
    return d;
}

career_plan::choice career_plan::next(int arenaStep, float power, bool lastWasArena) const {
    if (!lastWasArena && arenaStep >= 1 && arenaStep <= arenaSteps_) {
        const auto it = lostAt_.find(arenaStep);
        if (it == lostAt_.end() || power > it->second) return {en_kind::arena, arenaStep};
    }
    return {en_kind::dungeon, dungeonFor(power)};
}

void career_plan::farmed(int dungeon, bool died, float power) {
    if (died) {
        // Keeps the latest death's power, even if lower than an earlier one; deepest_ stays.
        diedAt_[dungeon] = power;
        return;
    }
    deepest_ = std::max(deepest_, dungeon);
    diedAt_.erase(dungeon);
}

void career_plan::arenaTried(int step, bool won, float power) {
    if (won)
        lostAt_.erase(step);
    else
        lostAt_[step] = power;
}

} // namespace kolva
