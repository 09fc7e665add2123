#pragma once
// The commands that run the game: in the window, headless, as a shot and from a replay. Each returns the
// process's exit status; failures print one line on standard error (or throw, for the caller to report).
#include <functional>

#include <nlohmann/json.hpp>

#include "game/run/run_settings.h"

namespace kolva {

class game_run;
class run_stats;

// The headless run of sim on a run just made: play starts on the map of the settings (automatic play switched
// on with o.autoplay where the map has the toggle), then frames of exactly 1/60 s follow for o.seconds of game
// time, fewer when the player's hero dies and is not revived (o.revive and 50 diamonds revive it on the
// game-over screen). Returns the summary sim --json prints. before_frame, when given, runs before every frame
// with the frame's number, so tests can act on the game between frames.
nlohmann::ordered_json simulate(game_run& run, const run_settings& o,
                                const std::function<void(long)>& before_frame = {});

// sim's summary of a run that has played: the map, the player, the run's counters, the population and the
// state hash.
nlohmann::ordered_json run_summary(game_run& run, const run_stats& stats, double wall_seconds, bool diedForGood,
                                   bool autoOn);
// Automatic play as the player switches it on: the toggle's choice, applied through the input controller.
// The toggle is shown only in farm dungeons, so elsewhere nothing changes (logged). Returns useAuto.
bool switch_auto_play_on();

// kolva play: the game in a window (or a replay shown there), recorded as it is played.
int run_play(const run_settings& o, const char* argv0);
// kolva sim: simulate() on a scratch save, its summary printed (as one JSON object with o.json).
int run_sim(const run_settings& o, const char* argv0);
// kolva shot: the game run offscreen for o.seconds after the screens and presses asked for, then drawn into
// the PNG o.out.
int run_shot(const run_settings& o, const char* argv0);
// kolva replay: o.replay_file played headless from its own save, exit 1 unless it ends in the recorded state.
int run_replay(const run_settings& o, const char* argv0);

} // namespace kolva
