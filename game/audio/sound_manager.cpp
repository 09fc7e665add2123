/*
 * Plays the game's effects and music through engine audio sources. Creation claims a slot in
 * ar_instance, adds one source for music and one child source per effect, and for slot 0 also
 * redirects the sound outputs of util and skinSpeaker here. Effects are found by bare name through
 * speaker(); one-shots then pass an overlap limit and voicingFor(), which sets pitch, volume and
 * pan. Music runs on its single source, with currentBgm naming the track that bgm_manager reads
 * back. The two options are stored as preferences and applied as volumes.
 */
#include "game/audio/sound_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/sound/audio_system.h"
#include "game/core/skinSpeaker.h"
#include "game/core/util.h"
#include "game/data/storage.h"
#include "game/flow/game.h"
#include "game/flow/heroCam.h"

namespace kolva {

namespace {

constexpr const char* key_sound = "option_sound";
constexpr const char* key_bgm = "option_bgm";

// "sfx/ui/click" becomes "click", and a path without a slash is returned whole. Clips that differ
// only in their folder therefore share one key, and the later one takes it.
std::string name_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Without attached stores (a bare test scene) an option reads as its default and is not kept.
bool read_option(const char* key) { return !storage::attached() || storage::prefs().get_int(key, 1) == 1; }
// Any stored value other than 1 reads back as off, while an option never stored reads as on.
void write_option(const char* key, bool on) {
    if (storage::attached()) storage::prefs().set_int(key, on ? 1 : 0);
}

} // namespace

const engine::class_desc& sound_manager::static_desc() {
    static const engine::class_desc d = engine::describe<sound_manager>("sound_manager")
                                            .base<engine::component>()
                                            .field("n", &sound_manager::n)
                                            .field("ar_bgm", &sound_manager::ar_bgm)
                                            .field("bgmAudioGroup", &sound_manager::bgmAudioGroup)
                                            .field("bgmVolume", &sound_manager::bgmVolume)
                                            .field("autoStartBgm", &sound_manager::autoStartBgm)
                                            .field("ar_sound", &sound_manager::ar_sound)
                                            .field("currentBgm", &sound_manager::currentBgm)
                                            .field("audioGroup", &sound_manager::audioGroup)
                                            .field("ar_variedSound", &sound_manager::ar_variedSound)
                                            .field("pitchVariation", &sound_manager::pitchVariation)
                                            .field("volumeVariation", &sound_manager::volumeVariation)
                                            .field("panHalfWidth", &sound_manager::panHalfWidth)
                                            .field("panDepth", &sound_manager::panDepth)
                                            .field("hearingDistance", &sound_manager::hearingDistance)
                                            .field("bgmCrossFade", &sound_manager::bgmCrossFade)
                                            .field("maxOverlap", &sound_manager::maxOverlap)
                                            .op("play", &sound_manager::play)
                                            .op("i_play", &sound_manager::i_play)
                                            .op("playOneShot", &sound_manager::playOneShot)
                                            .op("stop", &sound_manager::stop)
                                            .op("playBgm", &sound_manager::playBgm_op)
                                            .op("stopBgm", &sound_manager::stopBgm_op)
                                            .done();
    return d;
}

bool sound_manager::option_sound() { return read_option(key_sound); }
void sound_manager::set_option_sound(bool on) { write_option(key_sound, on); }
bool sound_manager::option_bgm() { return read_option(key_bgm); }
void sound_manager::set_option_bgm(bool on) { write_option(key_bgm, on); }

bool sound_manager::bgmIsPlaying() const {
    const engine::audio_source* s = bgm_speaker.get();
    return s && s->is_playing();
}

// Covers a manager that goes without on_destroy(). A second run finds the slot no longer holding
// this manager and does nothing, so the outputs are not put back twice.
sound_manager::~sound_manager() { on_destroy(); }

void sound_manager::on_create() {
    // 1. The slot.
    if (n < 0 || n >= static_cast<int>(ar_instance.size()))
        engine::log_error("sound_manager: slot " + std::to_string(n) + " is outside 0 to 9; it is not registered");
    else
        ar_instance[static_cast<std::size_t>(n)] = this;

    // The stream of variations starts from the run's seed (the game's source is reseeded before the scene).
    variation_.reseed(engine::shared_random().seed() * 0x9E3779B97F4A7C15ull + 0x5eed);

    // 2. The music player.
    engine::audio_source& bgm = object().add_component<engine::audio_source>();
    bgm_speaker = &bgm;
    bgm.stream = true; // a decoded track is large: let go once it no longer sounds
    // The first track is loaded and set to loop even without autoStartBgm, so a plain playBgm()
    // has something to start.
    if (!ar_bgm.empty()) {
        bgm.group = bgmAudioGroup;
        bgm.loop = true;
        bgm.set_clip(ar_bgm.front());
        bgm.volume = bgmVolume;
        if (autoStartBgm) bgm.play();
    }
    // 3. The music clips by name.
    for (const std::string& clip : ar_bgm) dic_bgm[name_of(clip)] = clip;
    // 4. One player per effect, each on its own child.
    for (const std::string& clip : ar_sound) {
        const std::string name = name_of(clip);
        // A source of its own gives each effect separate loop and volume settings and its own
        // count of overlapping one-shots.
        engine::game_object& child = world().create("speaker-" + name, &object());
        engine::audio_source& s = child.add_component<engine::audio_source>();
        s.set_clip(clip);
        s.group = audioGroup;
        dic_speaker[name] = &s;
        dic_sound[name] = clip;
    }
    // The field's one-shots and the models' own sounds go out through the game's manager.
    if (n == 0) {
        // Set aside for on_destroy(), which puts them back when this manager leaves slot 0.
        previousSoundOutput_ = std::move(util::soundOutput);
        previousSpeakerOutput_ = std::move(skinSpeaker::output);
        // Captures no manager but looks slot 0 up at each call, so a sound asked for after the
        // manager has gone is dropped instead of reaching a dead object.
        util::soundOutput = [](const std::string& name) {
            if (sound_manager* m = ar_instance[0]) m->playVoiced(name, util::soundAt ? &*util::soundAt : nullptr);
        };
        skinSpeaker::output = [](const skinSpeaker& speaker, const std::string& path) {
            // A model's sound arrives as a clip path, not as an effect name, so it goes straight
            // to the audio system and skips the overlap limit and the voicing. Without manager 0
            // it still plays, with an empty group name.
            engine::audio_system& out = engine::audio_system::current();
            const std::string group = ar_instance[0] ? ar_instance[0]->audioGroup : std::string();
            out.play(out.clip(speaker.world().content(), path), 1, false, group);
        };
    }
    // 5. Both options.
    soundOnOff_check();
    // Comes last because it works on manager 0 and its music source, both of which must be in
    // place by now.
    bgmOnOff_check();
}

void sound_manager::on_destroy() {
    // Only the manager that holds the slot may clear it and restore the outputs; one that was
    // replaced, or never registered, must leave its successor's alone.
    if (n >= 0 && n < static_cast<int>(ar_instance.size()) && ar_instance[static_cast<std::size_t>(n)] == this) {
        ar_instance[static_cast<std::size_t>(n)] = nullptr;
        if (n == 0) {
            util::soundOutput = std::move(previousSoundOutput_);
            skinSpeaker::output = std::move(previousSpeakerOutput_);
        }
    }
}

engine::audio_source* sound_manager::speaker(const std::string& name) {
    auto it = dic_speaker.find(name);
    if (it != dic_speaker.end()) return it->second.get();
    // A name without a clip is the caller's mistake: said once, then silent, never a failed frame.
    if (unknown_.insert(name).second) engine::log_warning("sound_manager: no sound named \"" + name + "\"");
    return nullptr;
}

void sound_manager::play(const std::string& name) {
    if (engine::audio_source* s = speaker(name)) s->play();
}

void sound_manager::i_play(const std::string& name) { play(name); }

// The camera's centre is preferred, and the player's hero at zoom 1 stands in when there is no
// camera. On false both outputs are left untouched, so callers must test the result.
bool sound_manager::listener(engine::vec2& at, float& zoom) {
    if (const heroCam* cam = heroCam::instance) {
        at = cam->centre();
        zoom = cam->zoom();
        return true;
    }
    if (const engine::game_object* h = game::playerHero.get()) {
        at = h->position().xy();
        zoom = 1;
        return true;
    }
    return false;
}

sound_manager::voicing sound_manager::voicingFor(const std::string& name, const engine::vec2* at) {
    voicing v;
    if (std::find(ar_variedSound.begin(), ar_variedSound.end(), name) != ar_variedSound.end()) {
        // A pitchVariation of 0.1 draws from 0.9 to 1.1. Volume varies only downwards from 1, so
        // the variation cannot make a sound louder than its normal level.
        v.pitch = variation_.range(1 - pitchVariation, 1 + pitchVariation);
        v.volume = variation_.range(1 - volumeVariation, 1);
    }
    engine::vec2 ear;
    float zoom = 1;
    // A sound without a place, or with nobody to hear it, keeps just the variation above.
    if (at && listener(ear, zoom)) {
        const float dx = at->x - ear.x, dy = at->y - ear.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        // A hearingDistance of zero or less turns off both this cut-off and the fading below.
        if (hearingDistance > 0 && distance > hearingDistance) {
            v.heard = false;
            return v;
        }
        // The zoom scales the sideways offset, so the same distance pans further at a larger zoom.
        // With panHalfWidth 400, an offset of 100 at zoom 2 gives 0.5 of panDepth; beyond the half
        // width the pan stays at its full depth.
        if (panHalfWidth > 0) v.pan = std::clamp(dx * zoom / panHalfWidth, -1.0f, 1.0f) * panDepth;
        // Falls with the square of the distance: 0.875 at half the hearing distance and 0.5 at its
        // edge, past which the sound is dropped altogether.
        if (hearingDistance > 0)
            v.volume *= 1 - 0.5f * (distance / hearingDistance) * (distance / hearingDistance);
    }
    return v;
}

void sound_manager::playVoiced(const std::string& name, const engine::vec2* at) {
    engine::audio_source* s = speaker(name);
    if (!s) return;
    // A burst of coins stays a burst, not a roar that clips the mix.
    if (maxOverlap > 0 && s->one_shots_playing() >= maxOverlap) return;
    // Worked out only after the overlap test, so a dropped sound uses up no draw from the
    // variation stream.
    const voicing v = voicingFor(name, at);
    if (v.heard) s->play_one_shot(v.volume, v.pitch, v.pan);
}

void sound_manager::playOneShot(const std::string& name) { playVoiced(name, nullptr); }

void sound_manager::playOneShotAt(const std::string& name, engine::vec2 at) { playVoiced(name, &at); }

// Loop and volume are set on the effect's own source, and play() does not set them back. A plain
// play() after a looped or quiet one therefore starts from those settings.
void sound_manager::playSet(const std::string& name, float volume, bool loop) {
    if (engine::audio_source* s = speaker(name)) {
        s->loop = loop;
        s->set_volume(volume);
        s->play();
    }
}

void sound_manager::playVolume(const std::string& name, float volume) { playSet(name, volume, false); }

void sound_manager::playLoop(const std::string& name, bool loop) { playSet(name, 1, loop); }

void sound_manager::setVolume(const std::string& name, float volume) {
    if (engine::audio_source* s = speaker(name)) s->set_volume(volume);
}

void sound_manager::stop(const std::string& name) {
    if (engine::audio_source* s = speaker(name)) s->stop();
}

void sound_manager::playBgm() {
    if (engine::audio_source* s = bgm_speaker.get()) s->play();
}

void sound_manager::playBgm(const std::string& soundName, bool loop) {
    engine::audio_source* s = bgm_speaker.get();
    if (!s) return;
    // bgm_manager asks many times a second; leaving here keeps the running track from starting
    // over. The loop setting is then left as it was.
    if (s->is_playing() && s->clip_named(soundName)) return;
    s->loop = loop;
    if (!soundName.empty() && s->is_playing()) {
        // One track hands over to the next: no cut.
        s->cross_fade("bgm/" + soundName, bgmCrossFade);
        currentBgm = soundName;
        return;
    }
    if (!soundName.empty()) {
        // Reached when nothing is playing, so the clip can be swapped without a fade. An empty
        // name skips this and starts whatever clip the source already holds.
        s->set_clip("bgm/" + soundName);
        currentBgm = soundName;
    }
    s->play();
}

// Tells bgm_manager when to begin the next track, so that the cross-fade covers the last seconds
// of this one. It needs a playing track that does not loop and a fade longer than zero.
bool sound_manager::bgmEnding() {
    engine::audio_source* s = bgm_speaker.get();
    if (!s || !s->is_playing() || s->loop || bgmCrossFade <= 0) return false;
    const double length = s->clip_seconds();
    // With a fade of 1.5 s, a 60 s track counts as ending from 58.5 s on. A 5 s track never does,
    // as it is not longer than 4 × 1.5 = 6 s; it plays to its end instead of spending much of its
    // length fading.
    return length > 4.0 * bgmCrossFade && length - s->seconds_played() <= bgmCrossFade;
}

void sound_manager::stopBgm() {
    if (engine::audio_source* s = bgm_speaker.get()) s->stop();
    // With no current track, bgm_manager's next choice finds no match in its list and starts from
    // a random one.
    currentBgm.clear();
}

void sound_manager::soundOnOff() {
    set_option_sound(!option_sound());
    soundOnOff_check();
}

void sound_manager::soundOnOff_check() {
    // Acts on the master volume rather than on single effects, so sources created later need no
    // handling of their own.
    engine::audio_system::current().set_master_volume(option_sound() ? 1 : 0);
}

void sound_manager::bgmOnOff() {
    set_option_bgm(!option_bgm());
    bgmOnOff_check();
}

void sound_manager::bgmOnOff_check() {
    sound_manager* m = ar_instance[0];
    if (!m) return;
    // Reaches manager 0 whichever manager was asked. The music is silenced by volume and not
    // stopped, so tracks go on advancing and switching it on again joins the one in progress.
    if (engine::audio_source* s = m->bgm_speaker.get()) s->set_volume(option_bgm() ? 1 : 0);
}

} // namespace kolva
