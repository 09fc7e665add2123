#include "engine/sound/audio_source.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "engine/sound/audio_system.h"

namespace engine {

const class_desc& audio_source::static_desc() {
    static const class_desc d = describe<audio_source>("audio_source")
                                    .base<component>()
                                    .field("clip", &audio_source::clip)
                                    .field("volume", &audio_source::volume)
                                    .field("loop", &audio_source::loop)
                                    .field("play_on_awake", &audio_source::play_on_awake)
                                    .field("group", &audio_source::group)
                                    .field("max_distance", &audio_source::max_distance)
                                    .op("play", &audio_source::play_op)
                                    .op("stop", &audio_source::stop_op)
                                    .op("playOneShot", &audio_source::one_shot_op)
                                    .done();
    return d;
}

void register_sound_classes() { class_registry::add(audio_source::static_desc()); }

audio_source::~audio_source() { stop(); }

void audio_source::on_enable() {
    if (play_on_awake && !awake_played_) {
        awake_played_ = true;
        play();
    }
}

void audio_source::on_disable() { stop(); }

std::string audio_source::clip_name() const {
    const auto slash = clip.find_last_of('/');
    return slash == std::string::npos ? clip : clip.substr(slash + 1);
}

void audio_source::set_clip(std::string path) {
    if (path == clip) return;
    audio_system::current().stop(voice_);
    voice_ = no_voice;
    clip = std::move(path);
}

clip_id audio_source::resolve() {
    audio_system& out = audio_system::current();
    if (resolved_for_ != out.serial() || resolved_path_ != clip) {
        resolved_ = out.clip(world().content(), clip);
        resolved_for_ = out.serial();
        resolved_path_ = clip;
    }
    return resolved_;
}

void audio_source::play() {
    audio_system& out = audio_system::current();
    out.stop(voice_);
    voice_ = out.play(resolve(), volume, loop, group);
}

void audio_source::play_one_shot(std::string_view path, float volume_scale) {
    start_one_shot(audio_system::current().clip(world().content(), path), volume_scale);
}

void audio_source::play_one_shot() { start_one_shot(resolve(), 1); }

void audio_source::start_one_shot(clip_id c, float volume_scale) {
    audio_system& out = audio_system::current();
    std::erase_if(one_shots_, [&out](const one_shot& s) { return !out.playing(s.voice); });
    const voice_id v = out.play(c, volume * volume_scale, false, group);
    if (v != no_voice) one_shots_.push_back({v, volume_scale});
}

void audio_source::stop() {
    audio_system& out = audio_system::current();
    out.stop(voice_);
    voice_ = no_voice;
    for (const one_shot& s : one_shots_) out.stop(s.voice);
    one_shots_.clear();
}

void audio_source::set_volume(float v) {
    volume = v;
    audio_system& out = audio_system::current();
    out.set_volume(voice_, volume);
    for (const one_shot& s : one_shots_) out.set_volume(s.voice, volume * s.scale);
}

bool audio_source::is_playing() const { return audio_system::current().playing(voice_); }

int audio_source::one_shots_playing() const {
    const audio_system& out = audio_system::current();
    return static_cast<int>(std::count_if(one_shots_.begin(), one_shots_.end(),
                                          [&out](const one_shot& s) { return out.playing(s.voice); }));
}

} // namespace engine
