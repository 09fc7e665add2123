#pragma once
// What a player reads off the units on the field: a health bar over every living hero and monster (the
// player's hero's in its own colour, rivals' and monsters' in theirs) and, in an arena, where every hero looks
// alike, a ring under the player's hero with its name over the bar.
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/view/look_painter.h"

namespace kolva {

class unit_bars {
public:
    // Colours of the bars' filled part.
    static constexpr engine::color player_hp{0.36f, 0.89f, 0.48f, 1};
    static constexpr engine::color rival_hp{1.0f, 0.55f, 0.2f, 1};
    static constexpr engine::color monster_hp{0.9f, 0.22f, 0.21f, 1};
    static constexpr engine::color player_mark{1.0f, 0.84f, 0.29f, 1};

    // Draws the bars of the scene's living units that stand in the window; sizes follow the window's height
    // as the screens do (1280 pixels: scale 1).
    void draw(engine::renderer& r, engine::scene& s, const engine::field_projection& view);
    // Bars drawn by the last draw.
    int drawn() const { return drawn_; }

private:
    int drawn_ = 0;
};

} // namespace kolva
