#pragma once
// A look that swells and fades once: a flash disc, an expanding ring, a column of light. The component scales
// the shapes of the look on the same object about the object's origin (ring and line thickness follow
// widthTo instead, so a ring can thin as it spreads) and fades the look's tint, on game time, so a hit-stop
// freezes it. Before its delay the look is hidden; after its life it stays at its end state (alpha 0 by
// default) until the effect's `ef` removes the object.
//
//   { "type": "look", "shapes": [ { "shape": "ring", "radius": 0.5, "width": 0.08, "color": "#3380FFFF" } ] },
//   { "type": "ef_pulse", "life": 0.3, "scaleFrom": 0.3, "scaleTo": 1.4, "widthTo": 0.3 }
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/look.h"

namespace kolva {

class ef_pulse : public engine::component {
    KOLVA_COMPONENT(ef_pulse)

public:
    float delay = 0;        // seconds of game time before it shows
    float life = 0.3f;      // seconds from the start size to the end size
    float scaleFrom = 0.3f; // size at the start, a share of the look's own
    float scaleTo = 1;      // size at the end (eased out: fast first, then settling)
    float widthTo = 1;      // ring and line thickness at the end, a share of their own
    float alphaFrom = 1;    // tint alpha at the start
    float alphaTo = 0;      // tint alpha at the end (linear)
    bool flash = false;     // a bright flash: never drawn while the player has turned flashes off

    // Keeps the look's own shapes and tint as the base and shows the first state.
    void on_create() override;
    // Moves on by the frame's game time.
    void on_update() override;

    float age() const { return age_; }

private:
    void refresh();

    engine::ref<engine::look> look_;
    std::vector<engine::look_shape> base_;
    float baseAlpha_ = 1;
    bool hidden_ = false; // a flash the player does not want to see
    float age_ = 0;
};

} // namespace kolva
