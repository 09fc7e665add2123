/*
 * Puts the portals, npc and chick into the class registry; register_game_classes() calls this
 * before it checks the operations that code calls by name.
 */
#include "engine/scene/describe.h"
#include "game/flow/chick.h"
#include "game/flow/npc.h"
#include "game/flow/portal.h"
#include "game/flow/portal_target.h"
#include "game/game_classes.h"

namespace kolva {

void register_town_classes() {
    using engine::class_registry;
    class_registry::add(portal_target::static_desc());
    class_registry::add(portal::static_desc());
    class_registry::add(npc::static_desc());
    class_registry::add(chick::static_desc());
}

} // namespace kolva
