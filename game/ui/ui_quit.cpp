/*
 * Carries a quit from the player to the window loop in one static flag; taking the request clears
 * it, so two quits before a read count as one.
 */
#include "game/ui/ui_quit.h"

#include "engine/core/log.h"

namespace kolva {

bool ui_quit::quitRequested = false;

const engine::class_desc& ui_quit::static_desc() {
    static const engine::class_desc d =
        engine::describe<ui_quit>("ui_quit").base<engine::component>().op("quit", &ui_quit::quit).done();
    return d;
}

void ui_quit::quit() {
    engine::log_info("kolva: the player quits the game");
    quitRequested = true;
}

bool ui_quit::takeQuitRequest() {
    const bool asked = quitRequested;
    quitRequested = false;
    return asked;
}

} // namespace kolva
