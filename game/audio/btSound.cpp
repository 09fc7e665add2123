/*
 * Connects a button's click to a one-shot on sound manager 0. The listener is added on creation
 * and taken off on destruction, and a click without a manager stays silent.
 */
#include "game/audio/btSound.h"

#include "game/audio/sound_manager.h"

namespace kolva {

const engine::class_desc& btSound::static_desc() {
    static const engine::class_desc d = engine::describe<btSound>("btSound")
                                            .base<engine::component>()
                                            .field("soundName", &btSound::soundName)
                                            .op("onClick", &btSound::onClick)
                                            .done();
    return d;
}

void btSound::on_create() {
    if (engine::button* b = get_component<engine::button>()) {
        // The button and the listener number are both kept for on_destroy(); the callback holds
        // this, so it must not outlive the component.
        button_ = b;
        listener_ = b->add_listener([this] { onClick(); });
    }
}

void btSound::on_destroy() {
    if (engine::button* b = button_.get()) b->remove_listener(listener_);
    button_ = nullptr;
}

void btSound::onClick() {
    if (sound_manager* m = sound_manager::ar_instance[0]) m->playOneShot(soundName);
}

} // namespace kolva
