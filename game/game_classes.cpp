#include "game/game_classes.h"

#include "engine/scene/engine_classes.h"

namespace kolva {

// Each game class that content may name is listed here once.
void register_game_classes() {
    engine::register_engine_classes();
}

} // namespace kolva
