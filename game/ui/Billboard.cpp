#include "game/ui/Billboard.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace kolva {

const engine::class_desc& Billboard::static_desc() {
    static const engine::class_desc d = engine::describe<Billboard>("Billboard").base<engine::component>().done();
    return d;
}

void Billboard::on_late_update() {
    // The main camera is the "camera" child of the camera rig; the field is seen straight from above, so
    // only its turn about the viewing axis counts.
    const engine::game_object* cam = world().find("heroCam/camera");
    object().set_world_angle(cam ? cam->world_angle() : 0.0f);
}

} // namespace kolva
