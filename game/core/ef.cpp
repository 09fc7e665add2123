/*
 * Removes its own object, either through a timed routine started at creation or directly through
 * kill, which is also an op that can be called by name.
 */
#include "game/core/ef.h"

#include "engine/scene/game_object.h"

namespace kolva {

const engine::class_desc& ef::static_desc() {
    static const engine::class_desc d = engine::describe<ef>("ef")
                                            .base<engine::component>()
                                            .field("timeDestroy", &ef::timeDestroy)
                                            .field("destroyTime", &ef::destroyTime)
                                            .op("kill", &ef::kill)
                                            .done();
    return d;
}

void ef::on_create() {
    // destroyTime is read here once, so changing it or timeDestroy after creation no longer
    // affects the wait.
    if (timeDestroy) start_routine(co_destroy(destroyTime));
}

void ef::kill() { object().destroy(); }

engine::routine ef::co_destroy(float seconds) {
    co_await engine::wait_seconds(seconds);
    object().destroy();
}

} // namespace kolva
