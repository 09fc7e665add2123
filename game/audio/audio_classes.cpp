/*
 * Adds the engine's sound classes and then the game's audio components to the class registry, so
 * that scenes can refer to them by description.
 */
#include "engine/scene/describe.h"
#include "engine/sound/audio_source.h"
#include "game/audio/bgm_manager.h"
#include "game/audio/btSound.h"
#include "game/audio/sound_manager.h"
#include "game/game_classes.h"

namespace kolva {

void register_audio_classes() {
    using engine::class_registry;
    engine::register_sound_classes();
    class_registry::add(sound_manager::static_desc());
    class_registry::add(bgm_manager::static_desc());
    class_registry::add(btSound::static_desc());
}

} // namespace kolva
