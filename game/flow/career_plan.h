#pragma once
// Where a sensible player goes next: the deepest farm dungeon it survives, and the next arena step whenever
// it is stronger than when it last lost there. A dungeon it died in is left for the one above until its
// equipment power has grown past the power it died with; a whole session survived opens the next dungeon.
#include <map>

namespace kolva {

class career_plan {
public:
    enum class en_kind : int { dungeon = 0, arena = 1 };
    struct choice {
        en_kind kind = en_kind::dungeon;
        int number = 1; // the dungeon (1 to dungeonCount) or the arena step (1 to maxArenaStep)
        bool operator==(const choice&) const = default;
    };

    explicit career_plan(int dungeonCount = 10, int arenaSteps = 20);

    // The next place, given the arena step the player is on (above the last step: the ladder is done), the
    // equipment power and whether the last place was an arena (the arena comes at most every other time).
    choice next(int arenaStep, float power, bool lastWasArena) const;
    // The dungeon to farm at that power.
    int dungeonFor(float power) const;

    // What a farm session ended in: a death (without a revive) or the whole session survived.
    void farmed(int dungeon, bool died, float power);
    // What an arena try ended in.
    void arenaTried(int step, bool won, float power);

    int deepestSurvived() const { return deepest_; }

private:
    int dungeonCount_;
    int arenaSteps_;
    int deepest_ = 0;             // the deepest dungeon a whole session was survived in
    std::map<int, float> diedAt_; // dungeon: the power of the last death there
    std::map<int, float> lostAt_; // arena step: the power of the last loss there
};

} // namespace kolva
