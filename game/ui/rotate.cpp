/*
 * Advances the object's local angles each frame by an amount scaled with the frame time, so the
 * turning speed does not depend on the frame rate.
 */
#include "game/ui/rotate.h"

#include <cmath>

#include "engine/scene/game_object.h"

namespace kolva {

const engine::class_desc& rotate::static_desc() {
    static const auto d = engine::describe<rotate>("rotate")
                              .base<engine::component>()
                              .field("rot", &rotate::rot)
                              .field("speed", &rotate::speed)
                              .done();
    return d;
}

void rotate::on_update() {
    // At speed 1 and a frame of 0.02 s, k is 2, so the default rot turns z by 2 degrees, or 100 a
    // second.
    const float k = static_cast<float>(clock().delta) * speed * 100;
    engine::vec3& e = object().local_euler;
    // Kept within a turn so a long-lived spinner never loses precision.
    e = {std::fmod(e.x + rot.x * k, 360.0f), std::fmod(e.y + rot.y * k, 360.0f),
         std::fmod(e.z + rot.z * k, 360.0f)};
}

} // namespace kolva
