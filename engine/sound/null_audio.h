#pragma once
// The silent back-end. It keeps the bookkeeping a device would: clip lengths read from the WAV or Ogg headers,
// voices that end when their time has passed (advance()), what was started, panned and pitched (for tests).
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
    void set_pan(voice_id voice, float pan) override;
    clip_id pitched(clip_id clip, float pitch) override;
    void unload(clip_id clip) override;

    // Moves playback on: voices that do not loop end once their clip's length has passed.
    void advance(double seconds) override;
    // Ends every voice of the clip at once, as if it had played out.
    void finish(clip_id clip);

    float master_volume() const { return master_; }
    float volume_of(voice_id voice) const; // -1 when not playing
    // Voices playing now, of one clip or of all.
    int playing_count(clip_id clip) const;
    int playing_count() const { return static_cast<int>(voices_.size()); }
    // The starts, in order: every one of the latest history_keep at least (older ones are let go in halves,
    // so an hour of play keeps no more than a short tail).
    static constexpr std::size_t history_keep = 1024;
    const std::vector<started>& history() const { return history_; }
    // Files load() read (pitched copies are not loads).
    int loads() const;
    // The voice's pan (0 unless set; 0 too once it ended).
    float pan_of(voice_id voice) const;
    // How many times as fast the clip plays its file: 1 for a loaded file, the pitch for a pitched copy.
    float pitch_of(clip_id clip) const;
    // The clip's samples are held (loaded and not unloaded).
    bool loaded(clip_id clip) const;
    // The voice's clip (no_clip once it ended).
    clip_id clip_of(voice_id voice) const;
    // The voice started last (no_voice before the first).
    voice_id last_started_voice() const { return next_ - 1; }

private:
    struct clip_rec {
        std::filesystem::path file;
        double seconds;
        float pitch = 1;
        bool copy = false;
        bool held = true;
    };
    struct voice_rec {
        clip_id clip;
        float volume;
        bool loop;
        double position;
    };
    std::vector<clip_rec> clips_;
    std::map<voice_id, voice_rec> voices_;
    std::map<voice_id, float> pans_;
    std::vector<started> history_;
    voice_id next_ = 1;
    float master_ = 1;
};

} // namespace engine
