#pragma once
// The keys' and the pad's focus over the game's screens: it moves among the widgets of the screen on top,
// which is the last drawn of the shown screens that answer the back key or hide the field's indicators (every
// dialog, pop-up and covering screen is one or both). While none is shown, the keys and the pad steer the hero
// and the HUD's buttons take no focus.
#include "engine/widgets/focus_ring.h"

namespace kolva {

class ui_focus : public engine::focus_ring {
    KOLVA_COMPONENT(ui_focus)

public:
    engine::game_object* find_scope(engine::scene& s) override;
};

} // namespace kolva
