#pragma once
// On the town smith's model: the hammer's "hit" event plays the clang of the speaker beside it.
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "game/core/skinSpeaker.h"

namespace kolva {

class animationEventListener_smith : public engine::component {
    KOLVA_COMPONENT(animationEventListener_smith)

public:
    void on_create() override;
    // Plays the speaker's clip (nothing without a speaker).
    void hit();

private:
    engine::ref<skinSpeaker> speaker; // on the same object
};

} // namespace kolva
