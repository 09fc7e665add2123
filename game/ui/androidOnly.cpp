/*
 * Removes an element at its start when the build is for the other platform. Both components pass
 * keepOnly their own object and opposite readings of engine::android_like, so in a given build one
 * kind stays and the other goes.
 */
#include "game/ui/androidOnly.h"

#include "engine/device/platform.h"
#include "engine/scene/game_object.h"

namespace kolva {

const engine::class_desc& androidOnly::static_desc() {
    static const engine::class_desc d = engine::describe<androidOnly>("androidOnly")
                                            .base<engine::component>()
                                            .field("bl_destroy", &androidOnly::bl_destroy)
                                            .done();
    return d;
}

const engine::class_desc& iosOnly::static_desc() {
    static const engine::class_desc d = engine::describe<iosOnly>("iosOnly")
                                            .base<engine::component>()
                                            .field("bl_destroy", &iosOnly::bl_destroy)
                                            .done();
    return d;
}

void androidOnly::keepOnly(engine::component& c, bool keep, bool bl_destroy) {
    if (keep) return;
    if (bl_destroy)
        c.object().destroy();
    else
        c.object().set_active(false);
}

// With android_like true, androidOnly passes keep as true and nothing happens, while iosOnly
// passes false and its object is destroyed or hidden.
void androidOnly::on_start() { keepOnly(*this, engine::android_like, bl_destroy); }
void iosOnly::on_start() { androidOnly::keepOnly(*this, !engine::android_like, bl_destroy); }

} // namespace kolva
