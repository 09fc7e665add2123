#pragma once
// What a run of the game is asked to do: where its content and save are, how it starts, and what the headless
// runner, the shot and the window do with it. The command line fills it; the defaults are a headless run's.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kolva {

struct run_settings {
    std::string content_dir;            // the content folder (empty: the one beside the program)
    std::string data_dir;               // where saved progress lives (empty: a scratch folder or the player's)
    std::optional<std::uint64_t> seed;  // the random seed (none: 1 headless, the clock's in the window)
    bool windowed = false;              // played in the window: the seed from the clock, the first-run screens
    double seconds = 60;                // game seconds to run (sim: 60; shot: 0.5, before the shot)
    bool json = false;                  // the summary printed as one JSON object (sim, replay)
    bool autoplay = false;              // automatic play switched on in farm dungeons
    bool revive = false;                // a dead hero is revived with diamonds while it can be
    int dia = -1;                       // diamonds held when play starts (< 0: the save's own)
    bool cost = false;                  // wall time per simulated second by thirds, beside bare physics
    std::string out;                    // the shot's PNG file
    std::string scene = "lobby";        // the scene the run starts in
    std::string ads = "offline";        // the ad and offerwall services: sandbox, offline, "" (the settings')
    bool ad_fail_loads = false;         // every sandbox ad load fails (to watch the retries)
    std::string show_ad;                // a sandbox test ad (interstitial, rewarded) on screen for the shot
    std::int64_t wall_start = 0;        // the run's wall clock at its start (UTC ticks; 0: the device's now)
    std::string map = "lobby";          // the map the game moves to
    int floor = 1;                      // its floor, 1 to 3
    std::string open;                   // a screen opened before the shot (or early in the window)
    std::vector<std::string> press;     // buttons pressed in order after the screen opens
    std::vector<std::string> keys;      // keys pressed after the presses, a frame apart (shot)
    bool frame_stats = false;           // window: frame counts and times printed on exit
    double quit_after = -1;             // window: real seconds until play ends (< 0: never)
    int window_w = 540, window_h = 960; // window: its size when it opens
    std::string store_layer;            // the SQLite file layer the stores open with (tests); empty: the system's
    int lang = -1;                      // the language to play in, 0 to 12 (< 0: the saved choice)
    bool verbose = false;               // the game's diagnostic lines (debug level) shown too
    std::string record;                 // window: where the run's replay goes (empty: the replays folder)
    std::string replay_file;            // the replay to play (headless, or in the window)
    int speed = 1;                      // window replay: 1, 2 or 4 recorded frames a shown frame
    bool force = false;                 // play a replay of another version or content
};

// The content folder the settings name, else the one beside the program or in the source tree.
std::filesystem::path content_root_of(const run_settings& s, const char* argv0);

} // namespace kolva
