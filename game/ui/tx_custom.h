#pragma once
// A bound text that refreshes once each time it is shown, one frame after (so the values it reads are set up
// by then).
#include "engine/time/routine.h"
#include "game/ui/tx_custom_base.h"

namespace kolva {

class tx_custom : public tx_custom_base {
    KOLVA_COMPONENT(tx_custom)

public:
    void on_enable() override;

private:
    engine::routine co_checkNextFrame();
};

} // namespace kolva
