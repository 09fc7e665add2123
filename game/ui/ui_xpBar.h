#pragma once
// The experience bar of the heads-up display: how full the player's hero's bar is towards the next scale
// level, and the level itself ("LV.3"); a hero at the top level shows a full bar.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class image;
class text_element;
} // namespace engine

namespace kolva {

class ui_xpBar : public engine::component {
    KOLVA_COMPONENT(ui_xpBar)

public:
    engine::ref<engine::image> img_fill;     // a horizontal fill: xp ÷ maxXp
    engine::ref<engine::text_element> tx_lv; // "LV.{0}"

    // Without a player's hero nothing changes.
    void on_update() override;

    // The part of the bar shown: xp ÷ maxXp within 0..1, or 1 at the top level (and with no bar to fill).
    static float fillOf(float xp, float maxXp, int scaleLv);

private:
    int shownLv_ = -1;
};

} // namespace kolva
