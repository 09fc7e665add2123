#pragma once
// What the current run has brought so far, for the summary on the game-over screen: a run starts when the
// player leaves the town for a dungeon or an arena and lasts over its floors until the town again. It keeps
// the game time and the gold at the start and the experience the player's hero has collected since; kills
// are the game's own count (game::killCount).
#include <string>

namespace kolva {

class runRecord {
public:
    // A new run: its start time (game seconds) and the gold held then; the experience starts at 0.
    static void start(double gameTime, long long gold);
    // Experience the player's hero collected.
    static void addXp(float amount);

    static double startTime() { return startTime_; }
    static long long startGold() { return startGold_; }
    static double xp() { return xp_; }
    // Game seconds since the start, never below 0.
    static double seconds(double now);
    // "m:ss" (or "h:mm:ss" from an hour on) of whole seconds.
    static std::string clockText(double seconds);

private:
    static inline double startTime_ = 0;
    static inline long long startGold_ = 0;
    static inline double xp_ = 0;
};

} // namespace kolva
