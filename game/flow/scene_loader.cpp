/*
 * Sends the game on to another scene when this component starts. The target is the described field
 * sceneName, so content can choose it without a new class.
 */
#include "game/flow/scene_loader.h"

#include "engine/scene/scene.h"

namespace kolva {

const engine::class_desc& scene_loader::static_desc() {
    static const engine::class_desc d = engine::describe<scene_loader>("scene_loader")
                                            .base<engine::component>()
                                            .field("sceneName", &scene_loader::sceneName)
                                            .done();
    return d;
}

void scene_loader::on_start() { world().load_scene(sceneName); }

} // namespace kolva
