/*
 * Plays one main voice, overlapping one-shots and voices fading out, all through the output that
 * audio_system::current() returns at the time of the call. play() and cross_fade() get their clip
 * id from resolve(), which caches it for the path and output. A cross fade moves the main voice
 * into a list of fades that on_update() carries forward each frame. For a streamed player, clips
 * no longer wanted collect in let_go_, and release_unheard() gives back those that neither a fade
 * nor the current clip still needs.
 */
#include "engine/sound/audio_source.h"

#include <algorithm>
#include <cmath>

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
                                    .field("stream", &audio_source::stream)
                                    .op("play", &audio_source::play_op)
                                    .op("stop", &audio_source::stop_op)
                                    .op("playOneShot", &audio_source::one_shot_op)
                                    .done();
    return d;
}

void register_sound_classes() { class_registry::add(audio_source::static_desc()); }

audio_source::~audio_source() { stop(); }

// awake_played_ is never reset, so disabling and enabling again does not replay the clip.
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

bool audio_source::clip_named(std::string_view name) const {
    const auto slash = clip.find_last_of('/');
    return std::string_view(clip).substr(slash == std::string::npos ? 0 : slash + 1) == name;
}

void audio_source::set_clip(std::string path) {
    if (path == clip) return;
    audio_system::current().stop(voice_);
    voice_ = no_voice;
    fade_in_left_ = 0;
    // Queued before the path changes; once it has, release_unheard() no longer takes this id for
    // the current clip, and keeps it only while a fade uses it.
    if (stream && resolved_ != no_clip) let_go_.push_back(resolved_);
    clip = std::move(path);
    release_unheard();
}

clip_id audio_source::resolve() {
    audio_system& out = audio_system::current();
    // Ids belong to the output that gave them, so a new output's serial forces a fresh lookup just
    // as a changed path does. A failed lookup is cached too.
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
    fade_in_left_ = 0;
    voice_ = out.play(resolve(), volume, loop, group);
    started_at_ = world().clock().real_time;
}

// With volume 0.8 and half the fade left, the sine is 0.707 and the result about 0.57. Outside a
// fade it is the plain volume.
float audio_source::faded_volume() const {
    if (fade_in_left_ <= 0 || fade_in_length_ <= 0) return volume;
    // Equal power: the sum of the two voices' powers stays even through the hand-over.
    return volume * static_cast<float>(std::sin(1.5707963 * (1.0 - fade_in_left_ / fade_in_length_)));
}

void audio_source::cross_fade(std::string path, float seconds) {
    audio_system& out = audio_system::current();
    // Written as a negation so that a seconds value that is not a number also takes the plain
    // path.
    if (!(seconds > 0) || !out.playing(voice_)) {
        set_clip(std::move(path));
        play();
        return;
    }
    if (path == clip) return;
    // Must come before the lines below, which overwrite the voice, the resolved id and the
    // fade-in. Starting from the faded volume avoids a jump when one cross fade interrupts
    // another: halfway through a fade-in to 1, the old voice goes down from 0.707.
    fading_.push_back({voice_, resolved_, faded_volume(), seconds, seconds});
    voice_ = no_voice;
    clip = std::move(path);
    // Starts silent; advance_fades() raises it from the next update on.
    voice_ = out.play(resolve(), 0, loop, group);
    fade_in_left_ = fade_in_length_ = seconds;
    started_at_ = world().clock().real_time;
}

void audio_source::on_update() { advance_fades(world().clock().real_delta); }

void audio_source::advance_fades(double seconds) {
    if (fading_.empty() && fade_in_left_ <= 0) return;
    audio_system& out = audio_system::current();
    for (fade& f : fading_) {
        f.left -= seconds;
        if (f.left <= 0) {
            out.stop(f.voice);
            if (stream) let_go_.push_back(f.clip);
        } else {
            // The cosine mirrors the sine of the fade-in: at the halfway point both are 0.707, and
            // their squares add up to 1.
            out.set_volume(f.voice, f.from * static_cast<float>(std::cos(1.5707963 * (1.0 - f.left / f.length))));
        }
    }
    // Finished fades must leave the list before release_unheard() runs, or their clips would still
    // count as heard.
    std::erase_if(fading_, [](const fade& f) { return f.left <= 0; });
    if (fade_in_left_ > 0) {
        fade_in_left_ = std::max(0.0, fade_in_left_ - seconds);
        out.set_volume(voice_, faded_volume());
    }
    release_unheard();
}

// Clips still in use stay queued for a later call. After a cross fade from one clip to another and
// back, the first fade's clip is again the current one and so is kept.
void audio_source::release_unheard() {
    if (let_go_.empty()) return;
    audio_system& out = audio_system::current();
    std::vector<clip_id> keep;
    for (const clip_id c : let_go_) {
        const bool heard =
            std::any_of(fading_.begin(), fading_.end(), [c](const fade& f) { return f.clip == c; }) ||
            (c == resolved_ && resolved_path_ == clip);
        if (heard) {
            keep.push_back(c);
            continue;
        }
        // The cached id is about to become invalid; clearing the path makes the next resolve() ask
        // the output again.
        if (c == resolved_) resolved_path_.clear();
        // An id from an earlier output could name an unrelated clip in this one, so it is dropped
        // without a release.
        if (resolved_for_ == out.serial()) out.release(c);
    }
    let_go_ = std::move(keep);
}

double audio_source::seconds_played() const {
    // A voice that ended by itself keeps its id and start time, so the output has to be asked
    // first.
    if (!is_playing() || started_at_ < 0) return 0;
    return world().clock().real_time - started_at_;
}

double audio_source::clip_seconds() { return audio_system::current().length(resolve()); }

void audio_source::play_one_shot(std::string_view path, float volume_scale) {
    start_one_shot(audio_system::current().clip(world().content(), path), volume_scale);
}

void audio_source::play_one_shot() { start_one_shot(resolve(), 1); }

void audio_source::play_one_shot(float volume_scale, float pitch, float pan) {
    audio_system& out = audio_system::current();
    const voice_id v = start_one_shot(out.pitched(resolve(), pitch), volume_scale);
    if (pan != 0) out.set_pan(v, pan);
}

voice_id audio_source::start_one_shot(clip_id c, float volume_scale) {
    audio_system& out = audio_system::current();
    // Ended one-shots leave the list only here and in stop(), which is why one_shots_playing()
    // asks the output about each entry.
    std::erase_if(one_shots_, [&out](const one_shot& s) { return !out.playing(s.voice); });
    const voice_id v = out.play(c, volume * volume_scale, false, group);
    // Keeps the scale, not the product, so set_volume() can work out the level anew: scale 0.6
    // sounds at 0.3 under volume 0.5 and at 0.6 under volume 1.
    if (v != no_voice) one_shots_.push_back({v, volume_scale});
    return v;
}

void audio_source::stop() {
    audio_system& out = audio_system::current();
    out.stop(voice_);
    voice_ = no_voice;
    fade_in_left_ = 0;
    for (const one_shot& s : one_shots_) out.stop(s.voice);
    one_shots_.clear();
    for (const fade& f : fading_) {
        out.stop(f.voice);
        if (stream) let_go_.push_back(f.clip);
    }
    // Emptied before release_unheard(), which would otherwise hold back the clips of the fades
    // just stopped.
    fading_.clear();
    if (stream && resolved_ != no_clip) {
        let_go_.push_back(resolved_);
        resolved_path_.clear(); // nothing of it sounds: asked for again at the next play
        release_unheard();
    }
}

void audio_source::set_volume(float v) {
    volume = v;
    audio_system& out = audio_system::current();
    out.set_volume(voice_, faded_volume());
    // Caps the voices fading out at the new volume but never raises them: lowered to 0.2, a fade
    // from 0.9 goes on from 0.2, heard at the next advance_fades().
    for (fade& f : fading_) f.from = std::min(f.from, volume);
    for (const one_shot& s : one_shots_) out.set_volume(s.voice, volume * s.scale);
}

bool audio_source::is_playing() const { return audio_system::current().playing(voice_); }

int audio_source::one_shots_playing() const {
    const audio_system& out = audio_system::current();
    return static_cast<int>(std::count_if(one_shots_.begin(), one_shots_.end(),
                                          [&out](const one_shot& s) { return out.playing(s.voice); }));
}

} // namespace engine
