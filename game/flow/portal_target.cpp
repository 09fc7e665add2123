/*
 * Moves the game to another map when the player's hero uses the portal. Other units are turned
 * away first, so they never reach the error log further down.
 */
#include "game/flow/portal_target.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "game/core/unit.h"
#include "game/flow/game.h"
#include "game/flow/playerControl.h"

namespace kolva {

const engine::class_desc& portal_target::static_desc() {
    static const engine::class_desc d = engine::describe<portal_target>("portal_target")
                                            .base<item>()
                                            .field("num", &portal_target::num)
                                            .field("mapCode", &portal_target::mapCode)
                                            .done();
    return d;
}

void portal_target::use(unit& u) {
    if (game::playerHero.get() != &u.object()) return;
    // isAuto() is false while the stick steers, so a player who takes over from automatic play can
    // still pass.
    if (playerControl::isAuto()) return;
    if (!game::instance) {
        engine::log_error("portal to " + mapCode + ": there is no game controller to move the map");
        return;
    }
    game::instance->moveMap(mapCode, 1, num);
}

} // namespace kolva
