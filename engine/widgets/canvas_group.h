#pragma once
// The opacity of a screen element and everything under it, as one: images, texts and inline sprites of the
// whole subtree are drawn with their alpha multiplied by `alpha` (and by the alphas of groups above). A
// subtree at alpha 0 is not drawn at all. Fading a pop-up or an item slot in is a tween of this value.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {

class canvas_group : public component {
    KOLVA_COMPONENT(canvas_group)

public:
    float alpha = 1; // 0 (invisible) to 1 (as drawn); values outside are clamped

    // The product of the alphas of the enabled groups on the object and its ancestors.
    static float alpha_of(const game_object& o);
};

} // namespace engine
