/*
 * Stands between the players and one back-end: it turns content paths into clip ids, loading each
 * file once, and starts voices at their own volume times that of their group. Each started voice
 * is remembered with its unscaled volume, so a later group change can set its level again. Entries
 * of ended voices are cleared out when something plays, a clip is released or a group volume
 * changes. Players reach the output through current(), which falls back to a silent one.
 */
#include "engine/sound/audio_system.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/scene/content.h"
#include "engine/sound/null_audio.h"
#include "engine/sound/sdl_audio.h"

namespace engine {

namespace {

// Not owned: whoever attaches an output keeps it alive, and its destructor clears this pointer.
audio_system* attached = nullptr;
std::uint64_t outputs_made = 0;

audio_system& silent() {
    static audio_system s(std::make_unique<null_audio>());
    return s;
}

} // namespace

// Serials start at 1, so the 0 a new audio_source holds matches no output.
audio_system::audio_system(std::unique_ptr<audio_backend> backend)
    : backend_(std::move(backend)), serial_(++outputs_made) {}

audio_system::~audio_system() {
    if (attached == this) attached = nullptr;
}

audio_system& audio_system::current() { return attached ? *attached : silent(); }

// Returns the output attached before, so a caller can put it back; null brings back the silent
// one.
audio_system* audio_system::attach(audio_system* output) { return std::exchange(attached, output); }

std::unique_ptr<audio_system> audio_system::open_device() {
    std::string why;
    if (auto device = sdl_audio::open(why)) return std::make_unique<audio_system>(std::move(device));
    log_warning("no sound device (" + why + "): the game plays silently");
    return std::make_unique<audio_system>(std::make_unique<null_audio>());
}

clip_id audio_system::clip(const content_library* content, std::string_view path) {
    if (path.empty()) return no_clip;
    std::string key;
    std::string why;
    if (!content) {
        why = "no content to load it from";
    } else {
        try {
            // The WAV path stands even when neither file exists, so the load below fails and
            // reports it.
            key = content->file_of(path, ".wav").string();
            // Long music is kept compressed as Ogg Vorbis; effects are WAV.
            if (!content->exists(path, ".wav") && content->exists(path, ".ogg"))
                key = content->file_of(path, ".ogg").string();
        } catch (const content_error& e) {
            why = e.what();
        }
    }
    if (!key.empty()) {
        if (auto it = clips_.find(key); it != clips_.end()) return it->second;
        // A file that failed once is not tried again by this output.
        if (missing_.contains(key)) return no_clip;
        const clip_id c = backend_->load(key, why);
        if (c != no_clip) {
            clips_.emplace(key, c);
            return c;
        }
    }
    // Logged once per path, then silent: callers ask again every time they play.
    if (missing_.insert(key.empty() ? std::string(path) : key).second)
        log_warning("sound \"" + std::string(path) + "\" is silent: " + why);
    return no_clip;
}

clip_id audio_system::pitched(clip_id clip, float pitch) {
    if (clip == no_clip || !(pitch > 0)) return clip;
    // Rounds to steps of 0.005 so that nearby pitches share one copy: 1.032 gives step 6 and plays
    // at 1.03, while 1.002 gives step 0 and plays the clip itself.
    const int step = static_cast<int>(std::lround((pitch - 1.0f) * 200.0f));
    if (step == 0) return clip;
    const auto key = std::make_pair(clip, step);
    if (auto it = pitched_.find(key); it != pitched_.end()) return it->second;
    const clip_id copy = backend_->pitched(clip, 1.0f + static_cast<float>(step) / 200.0f);
    // A back-end without pitching returns the clip itself; storing that would make release()
    // unload it as its own copy.
    if (copy != clip && copy != no_clip) pitched_.emplace(key, copy);
    return copy == no_clip ? clip : copy;
}

// Ids are shared by everyone who asked for the same file, so this ends the clip for all of them.
// Its pitched copies go too, and the next clip() call loads the file afresh.
void audio_system::release(clip_id clip) {
    if (clip == no_clip) return;
    for (auto it = pitched_.begin(); it != pitched_.end();) {
        if (it->first.first == clip) {
            backend_->unload(it->second);
            it = pitched_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(clips_, [clip](const auto& kv) { return kv.second == clip; });
    backend_->unload(clip);
    forget_ended();
}

void audio_system::set_pan(voice_id voice, float pan) {
    if (voice != no_voice) backend_->set_pan(voice, std::clamp(pan, -1.0f, 1.0f));
}

void audio_system::forget_ended() {
    std::erase_if(voices_, [this](const live_voice& v) { return !backend_->playing(v.voice); });
}

voice_id audio_system::play(clip_id clip, float volume, bool loop, const std::string& group) {
    if (clip == no_clip) return no_voice;
    forget_ended();
    // A volume of 0.8 in a group at 0.5 starts at 0.4; the 0.8 is what gets stored, so raising the
    // group to 1 gives 0.8.
    const voice_id v = backend_->start(clip, volume * group_volume(group), loop);
    if (v != no_voice) voices_.push_back({v, volume, group});
    return v;
}

// A voice not in the list, no_voice included, is ignored.
void audio_system::set_volume(voice_id voice, float volume) {
    for (live_voice& v : voices_)
        if (v.voice == voice) {
            v.volume = volume;
            backend_->set_volume(voice, volume * group_volume(v.group));
        }
}

void audio_system::stop(voice_id voice) {
    if (voice == no_voice) return;
    backend_->stop(voice);
    std::erase_if(voices_, [voice](const live_voice& v) { return v.voice == voice; });
}

bool audio_system::playing(voice_id voice) const { return voice != no_voice && backend_->playing(voice); }

void audio_system::set_master_volume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->set_master_volume(master_);
}

// A group that was never set counts as full volume.
float audio_system::group_volume(const std::string& group) const {
    auto it = groups_.find(group);
    return it == groups_.end() ? 1.0f : it->second;
}

void audio_system::set_group_volume(const std::string& group, float volume) {
    // Stored even when nothing of the group plays, since play() reads it for later voices.
    groups_[group] = std::clamp(volume, 0.0f, 1.0f);
    forget_ended();
    for (const live_voice& v : voices_)
        if (v.group == group) backend_->set_volume(v.voice, v.volume * groups_[group]);
}

} // namespace engine
