#include "game/game_classes.h"

#include "engine/scene/describe.h"
#include "engine/scene/engine_classes.h"
#include "game/core/util.h"
#include "game/flow/game.h"

namespace kolva {

// Each game class that content may name is listed here once.
void register_game_classes() {
    engine::register_engine_classes();
    using engine::class_registry;
    class_registry::add(game::static_desc());
    class_registry::add(util::static_desc());
}

} // namespace kolva
