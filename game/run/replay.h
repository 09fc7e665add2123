#pragma once
// Replays: everything a run in the window took in, so that the same run plays again, headless or in the
// window, to the same final state.
//
// A run is fixed by the content, the game's version, the seed, the save it started from and, frame by frame,
// the real time that passed and the window's events (keys, pointer, typed text, wheel, resizes, focus). The
// game is deterministic given those, so a replay stores nothing else: the stick, button presses and taps on
// screens all follow from the events. Frame times are whole microseconds, in the window as in the replay.
//
// The file ("*.kolvarep"): the magic "KOLVARPL", a format number, a header (version, content hash, seed, map,
// floor, automatic play, window size, start scene, ad services, wall-clock start, the save's and the
// preferences' values), the frames, and a trailer with
// the frame count, the final state hash and a checksum over all that comes before it. Numbers are
// little-endian, counts and whole numbers LEB128 (signed ones zig-zagged). A file that is cut short or
// damaged is refused with what is wrong and where.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/input_events.h"
#include "engine/store/kv_store.h"

namespace engine {
class stores;
}

namespace kolva {

// One saved value of the save file (preferences false) or of the preferences (true).
struct replay_value {
    bool preference = false;
    std::string key;
    engine::value_type type = engine::value_type::whole;
    std::int64_t whole = 0;
    double real = 0;
    bool boolean = false;
    std::string text;
    std::vector<std::string> list;
    engine::record fields;
};

struct replay_frame {
    std::uint32_t elapsed_us = 0; // real time since the previous frame
    bool focus_changed = false;   // the window gained or lost the focus before this frame
    bool focused = true;          // the focus from then on
    engine::window_events events; // what the window reported (close requests are not kept)
};

struct replay {
    // Format 2 adds the start scene, the ad services and the wall clock's start; format 1 files (before
    // the intro and the ads) read as starting in the town with the services of the settings.
    static constexpr std::uint32_t format = 2;

    std::string version;            // the game's version that recorded it
    std::uint64_t content_hash = 0; // content_hash() of the content it was recorded on
    std::uint64_t seed = 0;
    std::string map = "lobby";
    int floor = 1;
    bool autoplay = false;
    engine::vec2i window_size{540, 960};
    std::string scene = "lobby";    // the scene the run started in ("splash": the intro first)
    std::string ads;                // --ads of the run ("": the settings')
    bool ad_fail_loads = false;     // --ad-fail-loads of the run
    std::int64_t wall_start = 0;    // the run's wall clock at its start, UTC ticks (0: unknown)
    std::vector<replay_value> save; // the stores as they were before the run started
    std::vector<replay_frame> frames;
    std::string final_hash; // the state hash after the last frame
};

// A replay file that cannot be read: what is wrong, with the file and the byte offset where it shows.
class replay_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game's version, as recorded in replays.
const std::string& game_version();
// A digest of every file under the content folder (relative paths and bytes, in path order).
std::uint64_t content_hash(const std::filesystem::path& content_root);

// Builds a replay file frame by frame, as a run in the window plays: the header is written at once, each frame
// is encoded as it comes (a few bytes for a frame without events), the trailer when the run ends.
class replay_recorder {
public:
    explicit replay_recorder(const replay& header); // its frames and final hash are not used
    void add(const replay_frame& f);
    std::size_t frame_count() const { return frames_; }
    const replay& header() const { return info_; } // without frames

    // The whole file, ending with the final state hash and the checksum.
    std::string finish(const std::string& final_hash) const;

private:
    replay info_;
    std::string header_, frames_bytes_;
    std::size_t frames_ = 0;
};

std::string encode_replay(const replay& r);
// Throws replay_error naming `where` (a file name) for a truncated, damaged or foreign file.
replay decode_replay(const std::string& bytes, const std::string& where);

// Writes atomically (a temporary file renamed into place); throws replay_error when it cannot.
void write_replay(const std::filesystem::path& file, const replay& r);
void write_replay_bytes(const std::filesystem::path& file, const std::string& bytes);
replay read_replay(const std::filesystem::path& file);

// Every value of both stores, for a replay's header.
std::vector<replay_value> snapshot_stores(const engine::stores& s);
// Empties both stores and writes the values back; false when a write failed.
bool restore_stores(engine::stores& s, const std::vector<replay_value>& values);

// Where the window's own recordings go (created when missing), and the name of the next one.
std::filesystem::path replay_folder(const std::filesystem::path& data_dir);
std::filesystem::path next_replay_file(const std::filesystem::path& folder);
// Removes all but the newest `keep` recordings in the folder (by name, which sorts by time).
void prune_replays(const std::filesystem::path& folder, std::size_t keep = 20);

} // namespace kolva
