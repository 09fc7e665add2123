#pragma once
// The SDL mixer back-end: one mixing channel per voice, clips (WAV or Ogg Vorbis) decoded to the device's format
// when loaded, pitched copies resampled from them, panning by the mixer's per-channel panning.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/audio_backend.h"

struct Mix_Chunk;

namespace engine {

class sdl_audio : public audio_backend {
public:
    // Opens the audio device; nullptr with the reason in `why` when there is none (the caller goes silent).
    static std::unique_ptr<sdl_audio> open(std::string& why);
    ~sdl_audio() override;
    sdl_audio(const sdl_audio&) = delete;
    sdl_audio& operator=(const sdl_audio&) = delete;

    const char* name() const override { return "sdl"; }
    clip_id load(const std::filesystem::path& file, std::string& why) override;
    double length(clip_id clip) const override;
    voice_id start(clip_id clip, float volume, bool loop) override;
    void set_volume(voice_id voice, float volume) override;
    void stop(voice_id voice) override;
    bool playing(voice_id voice) const override;
    void set_master_volume(float volume) override;
    void set_pan(voice_id voice, float pan) override;
    clip_id pitched(clip_id clip, float pitch) override;
    void unload(clip_id clip) override;

    // The device's rate: 44100 Hz, the rate of the game's sounds.
    static constexpr int frequency = 44100;

    static constexpr int channel_count = 32;

private:
    sdl_audio(int frequency, int channels, int bytes_per_frame, std::uint16_t format);
    int channel_of(voice_id voice) const; // -1 when the voice no longer owns a channel

    struct clip_rec {
        Mix_Chunk* chunk;
        double seconds;
    };
    std::vector<clip_rec> clips_;
    std::vector<voice_id> channel_voice_; // the voice last started on each channel
    voice_id next_ = 1;
    int frequency_;
    int channels_;
    int bytes_per_frame_;
    std::uint16_t format_;
};

} // namespace engine
