#pragma once
// What a stretch of play brought: the game time of every scale level the player's hero reached, the pickups
// that fell on the field (equipment by grade, food, gold) and the hero's deaths and revives. Whoever drives
// the frames calls observe after each one; it reads only what the game already shows (the hero's level and
// death flag, the current map's dropped items), so play runs the same with or without it.
#include <array>
#include <cstdint>
#include <vector>

#include "game/data/DataBase.h"

namespace kolva {

class run_stats {
public:
    struct level_up {
        double time = 0; // game seconds when the level was reached
        int scaleLv = 0; // the level reached
    };
    struct drop_counts {
        std::array<int, DataBase::gradeCount> equipByGrade{}; // element grade − 1
        int food = 0;
        long long gold = 0; // the gold of every coin that fell
        int coins = 0;
    };

    // Compares the state after a frame with the one after the last: a higher scale level of the same hero
    // adds one entry per level gained (a reset to a lower level adds none), a death or a revive of the
    // player's hero is noted, and every pickup that joined the current map's list since is counted once.
    void observe(double gameTime);

    const std::vector<level_up>& levelUps() const { return levelUps_; }
    const drop_counts& drops() const { return drops_; }
    // Game seconds of each death of the player's hero.
    const std::vector<double>& deaths() const { return deaths_; }
    int revives() const { return revives_; }
    // The player's hero exists and is dead.
    bool heroDead() const { return wasDead_; }

private:
    std::vector<level_up> levelUps_;
    drop_counts drops_;
    std::vector<double> deaths_;
    int revives_ = 0;

    std::uint64_t heroId_ = 0; // the packed id of the hero last seen; 0 before any
    int lastLv_ = 0;
    bool wasDead_ = false;
    // The items of the map's list after the last frame; ids carry a generation, so an id never comes back.
    std::vector<std::uint64_t> knownItems_; // sorted
    std::vector<std::uint64_t> seenItems_;  // scratch of observe, kept for its room
};

} // namespace kolva
