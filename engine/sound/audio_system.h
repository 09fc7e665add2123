#pragma once
// The game's sound output: one back-end, the clips loaded by content path ("sound/hit1" → sound/hit1.wav, or
// "bgm/Lab LOOP" → bgm/Lab LOOP.ogg when there is no WAV), pitch-shifted copies of clips made once each,
// a master volume and named output groups whose volumes scale their voices. The process has one output at a
// time (the device is one); until one is attached, a silent one serves.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sound/audio_backend.h"

namespace engine {

class content_library;

class audio_system {
public:
    explicit audio_system(std::unique_ptr<audio_backend> backend);
    ~audio_system();
    audio_system(const audio_system&) = delete;
    audio_system& operator=(const audio_system&) = delete;

    // The attached output, else a silent one made on first use.
    static audio_system& current();
    // Uses this output from now on (nullptr: back to the silent one); returns the previously attached one.
    static audio_system* attach(audio_system* output);
    // The SDL mixer on the audio device; without a device the reason is logged and the output is silent.
    static std::unique_ptr<audio_system> open_device();

    audio_backend& backend() { return *backend_; }
    // Different for every output made in this process: clip ids are only good on the output that gave them.
    std::uint64_t serial() const { return serial_; }

    // The clip at the content path, loaded once. A path without a readable WAV or Ogg file is no_clip, logged
    // once with the path; so is any path while there is no content.
    clip_id clip(const content_library* content, std::string_view path);
    double length(clip_id clip) const { return backend_->length(clip); }
    // The clip played `pitch` times as fast, made on first use; pitches are kept to steps of 0.5 %, so a few
    // copies serve every variation. The clip itself for a pitch within a quarter step of 1.
    clip_id pitched(clip_id clip, float pitch);
    // Lets a loaded clip (and its pitched copies) go: its voices stop, and the next clip() loads it again.
    void release(clip_id clip);
    // The number of clips loaded now, pitched copies included.
    int clips_loaded() const { return static_cast<int>(clips_.size() + pitched_.size()); }

    // A voice of the clip at volume × its group's volume; no_voice for no_clip.
    voice_id play(clip_id clip, float volume, bool loop, const std::string& group = {});
    // The voice's own volume (its group's still applies).
    void set_volume(voice_id voice, float volume);
    // -1 all left, 0 the middle, 1 all right.
    void set_pan(voice_id voice, float pan);
    void stop(voice_id voice);
    bool playing(voice_id voice) const;
    // Moves a silent output's playback on by a frame's real seconds, so its voices end as a device's would
    // (headless runs call it each frame); a device ignores it.
    void advance(double seconds) { backend_->advance(seconds); }

    float master_volume() const { return master_; }
    void set_master_volume(float volume);
    // Output groups are made by naming them; 1 unless set.
    float group_volume(const std::string& group) const;
    void set_group_volume(const std::string& group, float volume);

private:
    struct live_voice {
        voice_id voice;
        float volume;
        std::string group;
    };
    void forget_ended();

    std::unique_ptr<audio_backend> backend_;
    std::map<std::string, clip_id, std::less<>> clips_;  // by file
    std::map<std::pair<clip_id, int>, clip_id> pitched_; // (clip, pitch in half per cent steps) → copy
    std::set<std::string, std::less<>> missing_;         // paths already logged
    std::map<std::string, float, std::less<>> groups_;
    std::vector<live_voice> voices_;
    float master_ = 1;
    std::uint64_t serial_;
};

} // namespace engine
