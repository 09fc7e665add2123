/*
 * Keeps one run's starting values and experience in static members, shared by the whole program,
 * and formats durations as a clock.
 */
#include "game/flow/runRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kolva {

void runRecord::start(double gameTime, long long gold) {
    startTime_ = gameTime;
    startGold_ = gold;
    xp_ = 0;
}

void runRecord::addXp(float amount) {
    // A zero, negative or NaN amount fails this test, so the total never falls.
    if (amount > 0) xp_ += amount;
}

double runRecord::seconds(double now) { return std::max(0.0, now - startTime_); }

std::string runRecord::clockText(double seconds) {
    // Fractions are dropped first: 3725.9 becomes 3725, shown as 1:02:05, and 65.9 is shown as
    // 1:05.
    const long long s = static_cast<long long>(std::floor(std::max(0.0, seconds)));
    char buf[32];
    if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%lld:%02lld", s / 60, s % 60);
    return buf;
}

} // namespace kolva
