#pragma once
// A short-lived visual effect (hit sparks, the level-up glow, the removal puff). It takes its object away
// after destroyTime seconds of game time, or at once on kill().
#include "engine/scene/component.h"
#include "engine/time/routine.h"

namespace kolva {

class ef : public engine::component {
    KOLVA_COMPONENT(ef)

public:
    bool timeDestroy = true; // remove the object by itself after destroyTime
    float destroyTime = 1;   // seconds of game time

    // When timeDestroy: waits destroyTime seconds, then removes the object.
    void on_create() override;
    // Removes the object at once (at the end of the frame).
    void kill();

private:
    engine::routine co_destroy(float seconds);
};

} // namespace kolva
