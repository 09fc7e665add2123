#pragma once
// The status text of the heads-up display: the player's hero's scale level and its stat lines.
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game/core/stats.h"

namespace engine {
class text_element;
}

namespace kolva {

class hero;

class ui_status : public engine::component {
    KOLVA_COMPONENT(ui_status)

public:
    engine::ref<engine::text_element> tx_contents; // the text (the one on this object when not given)

    // The player's hero (game::playerHero), or nullptr.
    kolva::hero* hero() const;

    void on_create() override;
    // Without a player's hero the text stays; else "LV.{level}\n\n" and the hero's final stat lines.
    void on_update() override;

private:
    // What the text shows, so it is rebuilt only when the level or a stat changes.
    int shownLv_ = -1;
    stats shownStats_;
};

} // namespace kolva
