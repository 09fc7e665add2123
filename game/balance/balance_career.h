#pragma once
// One career of the balance report: a fresh save played for some hours of game time by a sensible player
// (the town turn of balance_policy between runs, the places of career_plan), headless at 60 frames a second
// of exactly 1/60 s, with automatic play on every map. What it gives is a JSON record of what happened and
// when; the same seed and content give the same record.
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/run/run_settings.h"

namespace kolva {

class balance_career {
public:
    static constexpr double farmSessionSeconds = 600;  // a farm run ends after 10 minutes, back to the town
    static constexpr double arenaSessionSeconds = 600; // an arena try that has not won in 10 minutes is lost
    static constexpr int sampleFrames = 3600;          // a sample of the player every game minute
    static constexpr int ledgerFrames = 60;            // the balances are read once a game second

    // base gives the content folder and the verbosity; the career plays on its own scratch save.
    balance_career(const run_settings& base, std::uint64_t seed, double hours);

    // Plays the whole career; progress, when given, hears the game seconds played every game minute.
    // Throws std::runtime_error when the game cannot go on (a save that fails, a scene without the town's
    // screens).
    nlohmann::ordered_json play(const char* argv0, const std::function<void(double)>& progress = {});

    // The career seed of career k of a report seeded s: well spread, so neighbouring careers share nothing.
    static std::uint64_t careerSeed(std::uint64_t reportSeed, int career);

    // Set from a signal handler: the career stops at the end of its frame by throwing, so its scratch save
    // is removed on the way out.
    static inline volatile int stopSignal = 0;

private:
    run_settings o_;
    double hours_;
};

} // namespace kolva
