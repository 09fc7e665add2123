#include "game/ui/rotate.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace kolva {

const engine::class_desc& rotate::static_desc() {
    static const engine::class_desc d = engine::describe<rotate>("rotate")
                                            .base<engine::component>()
                                            .field("rot", &rotate::rot)
                                            .field("speed", &rotate::speed)
                                            .done();
    return d;
}

const engine::class_desc& Billboard::static_desc() {
    static const engine::class_desc d = engine::describe<Billboard>("Billboard").base<engine::component>().done();
    return d;
}

void rotate::on_update() {
    const float k = static_cast<float>(world().clock().delta) * speed * 100.0f;
    object().local_euler.x += rot.x * k;
    object().local_euler.y += rot.y * k;
    object().local_euler.z += rot.z * k;
}

void Billboard::on_late_update() {
    // The main camera is the "camera" child of the camera rig; the field is seen straight from above, so
    // only its turn about the viewing axis counts.
    const engine::game_object* cam = world().find("heroCam/camera");
    const float angle = cam ? cam->world_angle() : 0.0f;
    object().set_world_angle(angle);
}

} // namespace kolva
