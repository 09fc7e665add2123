#pragma once
// A player on an object: one clip by content path with its volume and looping, played from the start by
// play(), and one-shot copies of any clip that overlap whatever already plays. Its voices stop when it is
// disabled or destroyed. Sound goes to audio_system::current().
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

    ~audio_source() override;
    void on_enable() override;
    void on_disable() override;

    // The clip's name: the last part of its path ("click" for "sound/click").
    std::string clip_name() const;
    // A new clip stops the one playing.
    void set_clip(std::string path);
    // The clip from its beginning (a playing one restarts); one-shots go on.
    void play();
    // The clip at the content path once more, overlapping what plays; volume_scale × volume.
    void play_one_shot(std::string_view path, float volume_scale = 1);
    // Its own clip once more, overlapping what plays.
    void play_one_shot();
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
    void start_one_shot(clip_id c, float volume_scale);
    std::uint64_t resolved_for_ = 0; // the output's serial
    std::string resolved_path_;
    clip_id resolved_ = no_clip;

    voice_id voice_ = no_voice;
    std::vector<one_shot> one_shots_;
    bool awake_played_ = false;
};

// Adds the sound components to the class registry. Safe to call more than once.
void register_sound_classes();

} // namespace engine
