#pragma once
// A player on an object: one clip by content path with its volume and looping, played from the start by
// play(), and one-shot copies of any clip that overlap whatever already plays, at a pitch and a pan of their
// own. cross_fade() hands over from the clip playing to another: the old one fades out while the new one fades
// in, on real (unscaled) time. Its voices stop when it is disabled or destroyed. A streamed player (music) lets
// its clips go once nothing of them sounds. Sound goes to audio_system::current().
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/sound/audio_backend.h"

namespace engine {

class audio_source : public component {
    KOLVA_COMPONENT(audio_source)

public:
    std::string clip;  // content path ("sound/click"); change it through set_clip while playing
    float volume = 1;  // 0..1
    bool loop = false; // takes effect at the next play()
    bool play_on_awake = false;
    std::string group;        // output group ("" for none)
    float max_distance = 500; // how far away it is still heard, in field units
    bool stream = false;      // long clips (music): their samples are let go once they stop sounding

    ~audio_source() override;
    void on_enable() override;
    void on_disable() override;

    // The clip's name: the last part of its path ("click" for "sound/click").
    std::string clip_name() const;
    // Whether clip_name() is `name`, asked without making the name.
    bool clip_named(std::string_view name) const;
    // A new clip stops the one playing.
    void set_clip(std::string path);
    // The clip from its beginning (a playing one restarts); one-shots go on.
    void play();
    // The clip at the content path once more, overlapping what plays; volume_scale × volume.
    void play_one_shot(std::string_view path, float volume_scale = 1);
    // Its own clip once more, overlapping what plays.
    void play_one_shot();
    // Its own clip once more at volume_scale × volume, `pitch` times as fast, panned (-1 left .. 1 right).
    void play_one_shot(float volume_scale, float pitch, float pan);
    // From the clip playing to the clip at `path` over `seconds` of real time: the one playing fades out and
    // stops, the new one starts from its beginning and rises to `volume`. With nothing playing (or 0 s) it is
    // set_clip and play.
    void cross_fade(std::string path, float seconds);
    // Voices still fading out.
    int fading_out() const { return static_cast<int>(fading_.size()); }
    // Real seconds since the clip last started (0 when it is not playing), and the clip's length.
    double seconds_played() const;
    double clip_seconds();
    // Moves the fades on by the scene's real time of this frame.
    void on_update() override;
    // Moves the fades on by `seconds`.
    void advance_fades(double seconds);
    // Stops the clip and every one-shot.
    void stop();
    void set_volume(float v);
    // The clip (not the one-shots) is sounding.
    bool is_playing() const;
    // One-shots still sounding.
    int one_shots_playing() const;

private:
    void play_op() { play(); }
    void stop_op() { stop(); }
    void one_shot_op(std::string path) { play_one_shot(path); }

    struct one_shot {
        voice_id voice;
        float scale;
    };
    // The clip as the output last resolved it, so a play does not look the path up again.
    clip_id resolve();
    voice_id start_one_shot(clip_id c, float volume_scale);
    std::uint64_t resolved_for_ = 0; // the output's serial
    std::string resolved_path_;
    clip_id resolved_ = no_clip;

    // The clip's own voice at its volume times the fade-in so far.
    float faded_volume() const;
    void release_unheard();

    voice_id voice_ = no_voice;
    std::vector<one_shot> one_shots_;
    struct fade {
        voice_id voice;
        clip_id clip;
        float from;    // its volume when the fade began
        double left;   // seconds
        double length; // seconds
    };
    std::vector<fade> fading_; // voices on their way out
    double fade_in_left_ = 0;  // of the clip's own voice
    double fade_in_length_ = 0;
    double started_at_ = -1;      // real time of the last play()
    std::vector<clip_id> let_go_; // a streamed player's clips that may be released once silent
    bool awake_played_ = false;
};

// Adds the sound components to the class registry. Safe to call more than once.
void register_sound_classes();

} // namespace engine
