/*
 * Connects the "hit" event to sound: on_create keeps a reference to the skinSpeaker on the same
 * object, and hit resolves it at each call, so a missing or removed speaker just means silence.
 */
#include "game/core/animationEventListener_smith.h"

#include "engine/scene/game_object.h"

namespace kolva {

const engine::class_desc& animationEventListener_smith::static_desc() {
    static const engine::class_desc d =
        engine::describe<animationEventListener_smith>("animationEventListener_smith")
            .base<engine::component>()
            .op("hit", &animationEventListener_smith::hit)
            .done();
    return d;
}

void animationEventListener_smith::on_create() { speaker = get_component<skinSpeaker>(); }

void animationEventListener_smith::hit() {
    if (skinSpeaker* s = speaker.get()) s->play();
}

} // namespace kolva
