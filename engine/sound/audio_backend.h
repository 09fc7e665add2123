#pragma once
// What a sound output does: load clips from WAV or Ogg Vorbis files and play voices of them with a volume, once
// or looping, under one master volume; optionally panned, at a shifted pitch, and clips let go when done with. Two
// back-ends: the SDL mixer (a real device) and the null one (silent, for tests, the headless runner and machines
// without a device).
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

using clip_id = int;            // -1: no clip
using voice_id = std::uint64_t; // 0: no voice
inline constexpr clip_id no_clip = -1;
inline constexpr voice_id no_voice = 0;

class audio_backend {
public:
    virtual ~audio_backend() = default;
    virtual const char* name() const = 0;

    // A clip from a WAV file, or no_clip with the reason in `why`.
    virtual clip_id load(const std::filesystem::path& file, std::string& why) = 0;
    // The clip's length in seconds (0 for no_clip).
    virtual double length(clip_id clip) const = 0;
    // Starts a voice of the clip from its beginning (volume 0..1); no_voice when none is free.
    virtual voice_id start(clip_id clip, float volume, bool loop) = 0;
    virtual void set_volume(voice_id voice, float volume) = 0;
    // Stopping a voice that already ended does nothing.
    virtual void stop(voice_id voice) = 0;
    // False once the voice ended or was stopped.
    virtual bool playing(voice_id voice) const = 0;
    // Scales every voice, 0..1.
    virtual void set_master_volume(float volume) = 0;

    // ---- optional: a back-end without them plays every voice in the middle, at the clip's own pitch ----
    // Where the voice sounds between the speakers: -1 all left, 0 the middle, 1 all right.
    virtual void set_pan(voice_id /*voice*/, float /*pan*/) {}
    // A new clip: the clip resampled to play `pitch` times as fast (1.03 is 3 % higher and 3 % shorter).
    virtual clip_id pitched(clip_id clip, float /*pitch*/) { return clip; }
    // Lets the clip's samples go; its voices stop. The id is not given out again.
    virtual void unload(clip_id /*clip*/) {}
    // Moves playback on by the seconds of a frame where nothing plays by itself (the silent back-end);
    // a device plays on its own and ignores it.
    virtual void advance(double /*seconds*/) {}
};

} // namespace engine
