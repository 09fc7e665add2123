#pragma once
// The game's sound effects and music: one player per named effect (a child "speaker-" + name), one music
// player on its own object, and the two sound options kept in the preferences. Every caller uses slot 0.
//
// So that a hundred hits in a row do not sound like one sample, the varied effects (hits, coins, the orb) play
// each time a few per cent higher or lower and softer, drawn from the manager's own random stream, which is
// seeded from the run's seed: the same run sounds the same, and sound never moves the game's own draws. A sound
// from a field position is panned by where it is on screen and fades with distance from the camera's centre;
// past the hearing distance it is not played. A new track cross-fades from the one playing.
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/current.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/scene/component.h"
#include "engine/sound/audio_source.h"
#include "game/core/skinSpeaker.h"
#include "game/core/util.h"

namespace kolva {

class sound_manager : public engine::component {
    KOLVA_COMPONENT(sound_manager)

public:
    // The live managers by slot, each cleared when it goes; slot 0 is the game's.
    static inline std::array<engine::current<sound_manager>, 10> ar_instance{};

    int n = 0;                       // configuration: the slot
    std::vector<std::string> ar_bgm; // configuration: music clips ("bgm/..."); the first is the start-up track
    std::string bgmAudioGroup;       // configuration: output group of the music ("" for none)
    float bgmVolume = 1;             // configuration: start-up music volume
    bool autoStartBgm = false;       // configuration: start the first music clip at once
    engine::ref<engine::audio_source> bgm_speaker; // the music player, on this object
    std::vector<std::string> ar_sound;             // configuration: effect clips ("sound/...")
    std::map<std::string, engine::ref<engine::audio_source>> dic_speaker; // sound name → its player
    std::map<std::string, std::string> dic_sound;                         // sound name → clip
    std::map<std::string, std::string> dic_bgm;                           // clip name → music clip
    std::string currentBgm; // the track last started by name; empty once music stopped
    std::string audioGroup; // configuration: output group of the effects ("" for none)

    // ---- variation, panning and cross-fades (configuration) ----
    std::vector<std::string> ar_variedSound{"hit1", "hit2", "hit3", "coin1", "coin2", "coin3", "getXp"};
    float pitchVariation = 0.04f;  // a varied effect plays 1 ± this times as fast
    float volumeVariation = 0.08f; // ... at 1 − this to 1 of its volume
    float panHalfWidth = 8.4f;     // field units from the screen's middle to its edge at zoom 1
    float panDepth = 0.7f;         // the pan at the screen's edge (1: all in one speaker)
    float hearingDistance = 16;    // field units from the camera's centre; farther sounds are not played
    float bgmCrossFade = 1.5f;     // seconds a new track takes over from the one playing
    int maxOverlap = 4;            // copies of one effect sounding at once; more are not started (0: no limit)

    // How one play of an effect sounds.
    struct voicing {
        float volume = 1; // times the player's volume
        float pitch = 1;  // times as fast
        float pan = 0;    // -1 left .. 1 right
        bool heard = true;
    };
    // The voicing of the next play of the effect, from `at` on the field when given (draws from the stream
    // only for a varied effect).
    voicing voicingFor(const std::string& name, const engine::vec2* at);
    // The point the player hears from (the camera's centre, else the player's hero) and the view's zoom.
    static bool listener(engine::vec2& at, float& zoom);

    // ---- options, in the preferences ("option_sound", "option_bgm"; 1 on, anything else off; default 1) ----
    static bool option_sound();
    static void set_option_sound(bool on);
    static bool option_bgm();
    static void set_option_bgm(bool on);
    bool bgmIsPlaying() const;

    ~sound_manager() override;
    // Registers in its slot, makes the music player and the effect players, then applies both options.
    void on_create() override;
    void on_destroy() override;

    // ---- effects by sound name; a name without a clip is logged once and silent ----
    void play(const std::string& name);        // from the start
    void i_play(const std::string& name);      // the same
    void playOneShot(const std::string& name); // once more, overlapping copies already playing (varied)
    // Once more from a field position: panned, softer with distance, not at all beyond hearing distance.
    void playOneShotAt(const std::string& name, engine::vec2 at);
    void playSet(const std::string& name, float volume, bool loop);
    void playVolume(const std::string& name, float volume); // looping off
    void playLoop(const std::string& name, bool loop);      // volume 1
    void setVolume(const std::string& name, float volume);
    void stop(const std::string& name);

    // ---- music ----
    void playBgm(); // the music player's current clip
    // Nothing when a clip of that name is playing; else a non-empty name loads "bgm/" + name as currentBgm,
    // then looping is set and it plays.
    void playBgm(const std::string& soundName, bool loop);
    void stopBgm(); // and currentBgm empty
    // The track is in its last bgmCrossFade seconds, when the next one takes over (only tracks longer than
    // four cross-fades end early; shorter ones play out).
    bool bgmEnding();

    // ---- option switches ----
    static void soundOnOff();       // flips option_sound, then soundOnOff_check
    static void soundOnOff_check(); // master volume 1 when sound is on, 0 when off (music too)
    static void bgmOnOff();         // flips option_bgm, then bgmOnOff_check
    static void bgmOnOff_check();   // manager 0's music volume 1 when music is on, 0 when off

private:
    engine::audio_source* speaker(const std::string& name);
    void playBgm_op() { playBgm(); }
    void stopBgm_op() { stopBgm(); }
    void playVoiced(const std::string& name, const engine::vec2* at);
    std::set<std::string> unknown_; // effect names already reported missing
    engine::random_source variation_;
    // The outputs the field and the models had before manager 0 took them, given back when it goes.
    util::sound_sink previousSoundOutput_;
    skinSpeaker::sink previousSpeakerOutput_;
};

} // namespace kolva
