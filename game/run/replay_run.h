#pragma once
// Playing runs from replays, and the steps that a run in the window and its replay must take alike.
#include <filesystem>

#include "game/run/replay.h"
#include "game/run/run_settings.h"

namespace engine {
class focus_pause;
class frame_hooks;
class stores;
} // namespace engine

namespace kolva {

class game_run;

// Whether a replay may be played on this game and content: a replay of another version or other content is
// refused with a clear message on standard error (false), or played with a warning under --force.
bool replay_fits(const replay& r, const std::filesystem::path& content_root, bool force);

// The options of the run that recorded r, on a scratch data folder of its own (the player's save is never
// touched by a replay).
run_settings settings_of(const replay& r, const run_settings& o);
// The header a recording of a run with the options o starts with: the game, its content and the options'
// choices, all but the save (the caller takes it from the stores when the run has opened them).
replay replay_header_of(const run_settings& o, const std::filesystem::path& content_root,
                        engine::vec2i window_size);
// Writes the replay's save into a run's scratch stores; throws when they cannot be written.
void restore_replay_save(engine::stores& s, const replay& r);

// What a run in the window does before its first frame: the window's size for the input, the map of the
// options and automatic play. Returns whether automatic play is on.
bool start_window_run(game_run& run, const run_settings& o, engine::vec2i window_size);

// One frame of a run in the window, as it was recorded: the focus, the events, the frame's real time.
void play_frame(game_run& run, engine::focus_pause& pause, const replay_frame& f, engine::frame_hooks* hooks);

// Whole microseconds, as frames are recorded (and so played in the window too).
std::uint32_t frame_microseconds(double elapsed_seconds);

} // namespace kolva
