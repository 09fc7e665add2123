#pragma once
// The kolva command line: kolva [options] <command> [command options].
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kolva::app {

enum class command { play, sim, shot, check_content, save, replay, balance, help };

struct options {
    command cmd = command::help;
    std::string content_dir;           // --content DIR
    std::string data_dir;              // --data-dir DIR
    std::optional<std::uint64_t> seed; // --seed N
    double seconds = -1;               // --seconds S (sim: 60; shot: 0.5)
    bool json = false;                 // sim --json
    bool autoplay = false;             // sim --auto: automatic play switched on in farm dungeons
    bool revive = false;               // sim --revive: a dead hero is revived with diamonds while it can be
    int dia = -1;                      // sim --dia N: diamonds held when play starts (< 0: the save's own)
    bool cost = false;                 // sim --cost: wall time per simulated second by thirds, beside bare physics
    std::string out;                   // shot --out FILE.png
    std::string scene = "lobby";       // --scene NAME: the scene the run starts in (play: "splash")
    bool scene_given = false;          // --scene was given
    bool no_splash = false;            // play --no-splash: start in "lobby", past the intro
    std::string ads;                // --ads PROVIDER: sandbox or offline (play: the settings'; sim, shot: offline)
    bool ad_fail_loads = false;     // --ad-fail-loads: every sandbox ad load fails (to watch the retries)
    std::string show_ad;            // shot --show-ad KIND: a sandbox test ad (interstitial, rewarded) on screen
    std::int64_t wall_start = 0;    // the run's wall clock at its start (UTC ticks; 0: the device's now)
    std::string map = "lobby";      // sim and shot --map CODE: the map the game moves to
    int floor = 1;                  // sim and shot --floor N: its floor, 1 to 3
    std::string open;               // shot --open PATH: a screen opened before the shot
    std::vector<std::string> press; // shot --press PATH, repeatable: buttons pressed in order, a frame apart
    std::vector<std::string> keys;  // shot --key NAME, repeatable: keys pressed after the presses, a frame apart
    std::string save_action;        // save: "show" or "set"
    std::string save_key, save_value;   // save set KEY VALUE
    bool frame_stats = false;           // play --frame-stats: frame counts and times printed on exit
    double quit_after = -1;             // play --quit-after S: real seconds until play ends (< 0: never)
    int window_w = 540, window_h = 960; // play --window WxH: the window's size when it opens
    std::string store_layer;            // the SQLite file layer the stores open with (tests); empty: the system's
    int lang = -1;                      // --lang N: the language to play in, 0 to 12 (< 0: the saved choice)
    bool verbose = false;               // --verbose: the game's diagnostic lines (debug level) shown too
    bool layout = false;                // check-content --layout: every screen laid out in every language
    int text_scale = 100;               // check-content --text-scale P: texts at P % of their size
    std::string record;                 // play --record FILE: where the run's replay goes
    std::string replay_file;            // replay FILE, play --replay FILE: the replay to play
    int speed = 1;                      // play --replay --speed N: 1, 2 or 4 recorded frames a shown frame
    bool force = false;                 // replay --force: play a replay of another version or content
    int runs = 16;                      // balance --runs N: careers to play
    double hours = 2;                   // balance --hours H: game hours of each career
    int jobs = 0;                       // balance --jobs J: careers played at once (0: one a core)
    int career = -1;                    // balance --career K: play career K alone, for the report that runs it
};

// A command line that does not parse; the message is one line for standard error.
class usage_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name; throws usage_error.
options parse_options(const std::vector<std::string>& args);
// The --help text.
const char* usage_text();
// The content folder the options name (--content), else the one beside the program or in the source tree.
std::filesystem::path content_root_of(const options& o, const char* argv0);

} // namespace kolva::app
