/*
 * Each enabling starts a routine that waits one frame and calls the inherited check once.
 */
#include "game/ui/tx_custom.h"

namespace kolva {

const engine::class_desc& tx_custom::static_desc() {
    static const engine::class_desc d = engine::describe<tx_custom>("tx_custom").base<tx_custom_base>().done();
    return d;
}

void tx_custom::on_enable() { start_routine(co_checkNextFrame()); }

engine::routine tx_custom::co_checkNextFrame() {
    co_await engine::next_frame();
    check();
}

} // namespace kolva
