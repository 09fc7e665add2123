/*
 * Adds the class description of purchase_manager to the engine's class registry when called.
 */
#include "engine/scene/describe.h"
#include "game/game_classes.h"
#include "game/services/purchase_manager.h"

namespace kolva {

void register_service_classes() { engine::class_registry::add(purchase_manager::static_desc()); }

} // namespace kolva
