#pragma once
// The silent back-end. It keeps the bookkeeping a device would: clip lengths read from the WAV headers,
// voices that end when their time has passed (advance()), what was started (for tests).
#include <map>
#include <string>
#include <vector>

#include "engine/sound/audio_backend.h"

namespace engine {

class null_audio : public audio_backend {
public:
    struct started {
        std::filesystem::path file;
        float volume;
        bool loop;
    };

    const char* name() const override { return "null"; }
    clip_id load(const std::filesystem::path& file, std::string& why) override;
    double length(clip_id clip) const override;
    voice_id start(clip_id clip, float volume, bool loop) override;
    void set_volume(voice_id voice, float volume) override;
    void stop(voice_id voice) override;
    bool playing(voice_id voice) const override;
    void set_master_volume(float volume) override { master_ = volume; }
    void set_paused(bool p) override { paused = p; }
    bool paused = false;

    // Moves playback on: voices that do not loop end once their clip's length has passed.
    void advance(double seconds);
    // Ends every voice of the clip at once, as if it had played out.
    void finish(clip_id clip);

    float master_volume() const { return master_; }
    float volume_of(voice_id voice) const; // -1 when not playing
    // Voices playing now, of one clip or of all.
    int playing_count(clip_id clip) const;
    int playing_count() const { return static_cast<int>(voices_.size()); }
    // Every start, in order.
    const std::vector<started>& history() const { return history_; }
    // Files load() read.
    int loads() const { return static_cast<int>(clips_.size()); }

private:
    struct clip_rec {
        std::filesystem::path file;
        double seconds;
    };
    struct voice_rec {
        clip_id clip;
        float volume;
        bool loop;
        double position;
    };
    std::vector<clip_rec> clips_;
    std::map<voice_id, voice_rec> voices_;
    std::vector<started> history_;
    voice_id next_ = 1;
    float master_ = 1;
};

} // namespace engine
