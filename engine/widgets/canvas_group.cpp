/*
 * Works out opacity on demand by walking up the ancestors, with nothing cached.
 */
#include "engine/widgets/canvas_group.h"

namespace engine {

const class_desc& canvas_group::static_desc() {
    static const class_desc d =
        describe<canvas_group>("canvas_group").base<component>().field("alpha", &canvas_group::alpha).done();
    return d;
}

float canvas_group::alpha_of(const game_object& o) {
    // Groups multiply: 0.5 inside 0.5 gives 0.25, and with no enabled group the result stays 1.
    float a = 1;
    for (const game_object* p = &o; p; p = p->parent())
        if (const auto* g = p->get_component<canvas_group>(); g && g->enabled()) a *= clamp01(g->alpha);
    return a;
}

} // namespace engine
