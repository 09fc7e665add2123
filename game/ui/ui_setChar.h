#pragma once
// The first-run character choice.
#include "engine/scene/component.h"

namespace kolva {

class ui_setChar : public engine::component {
    KOLVA_COMPONENT(ui_setChar)

public:
    // Saves look n and shows it on the player's hero; the start-up step 0 becomes 1; this screen closes.
    void selectChar(int n);
};

} // namespace kolva
