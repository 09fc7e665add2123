#pragma once
// A bound text that refreshes every frame.
#include "game/ui/tx_custom_base.h"

namespace kolva {

class tx_custom_update : public tx_custom_base {
    KOLVA_COMPONENT(tx_custom_update)

public:
    void on_update() override { check(); }
};

} // namespace kolva
