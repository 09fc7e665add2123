#pragma once
// A short floating message over the field ("+12", an item's name). When created it lifts 0.5 towards the
// viewer over 1 s (ease-out-circ) and goes 1 s after it appeared. A message whose layer is hidden goes at
// once.
#include <string>

#include "engine/core/math.h"
#include "game/ui/tx_world.h"

namespace kolva {

class tx_indicator : public tx_world {
    KOLVA_COMPONENT(tx_indicator)

public:
    static constexpr float lift = 0.5f;   // units towards the viewer
    static constexpr double liftTime = 1; // seconds of the lift
    static constexpr double lifeTime = 1; // seconds from its start to its end

    // Text str in colour color (rich-text colours in str win), uniform scale scale.
    void setup(const std::string& str, engine::color color, float scale);

protected:
    // The lift and the countdown.
    engine::routine co_show() override;
};

} // namespace kolva
