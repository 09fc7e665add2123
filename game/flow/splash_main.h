#pragma once
// The splash: plays the intro in a scene of its own on real time and then hands over to the scene "lobby",
// where play begins. The hand-over is asked for once, by whichever comes first: the clip reaching its end
// (0.3 s before its length), a timer of 7.4 s (a clip that stalls or runs long), or the player skipping with
// a key or a click.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/time/routine.h"
#include "game/flow/intro_clip.h"

namespace kolva {

class splash_main : public engine::component {
    KOLVA_COMPONENT(splash_main)

public:
    engine::ref<intro_clip> vp; // plays the intro
    engine::object_ref splash1; // an overlay hidden when the splash starts
    std::string nextScene = "lobby";
    double handOverTimer = 7.4; // real seconds
    double endMargin = 0.3;     // the hand-over comes this long before the clip's end

    // splash1 hidden.
    void on_create() override;
    // The clip starts, and the timer.
    void on_start() override;
    // The playback time, the clip's end and the skip.
    void on_update() override;

    // Asks for the next scene once; later calls do nothing.
    void handOver(const char* why);
    // The player skipped.
    void skip() { handOver("skipped"); }
    bool handedOver() const { return bl_flag; }
    double playbackTime() const { return prevTime; }
    // How many hand-overs were asked for (tests: never more than one).
    static inline int handOvers = 0;

private:
    engine::routine co_timer(double seconds);
    bool bl_flag = false;
    double prevTime = 0;
};

} // namespace kolva
