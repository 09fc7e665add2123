#include "engine/scene/describe.h"
#include "game/ai/ai_hero.h"
#include "game/ai/ai_heroFarming.h"
#include "game/ai/ai_unit.h"
#include "game/ai/nick_manager.h"
#include "game/flow/scene_loader.h"
#include "game/game_classes.h"

namespace kolva {

void register_ai_classes() {
    using engine::class_registry;
    class_registry::add(ai_unit::static_desc());
    class_registry::add(ai_hero::static_desc());
    class_registry::add(ai_heroFarming::static_desc());
    class_registry::add(nick_manager::static_desc());
    // The start scene's hand-over to the game scene, which the rivals' names and brains live in.
    class_registry::add(scene_loader::static_desc());
}

} // namespace kolva
