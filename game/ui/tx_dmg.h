#pragma once
// A floating damage number over the field. When created it swells in from three times its size to its own
// in 0.5 s (ease-out-quart) while it lifts 1 towards the viewer over 1 s (ease-out-elastic, amplitude 0.3),
// and it goes 1 s after it appeared. A number whose layer is hidden goes at once.
#include <string>

#include "game/core/dmg.h"
#include "game/ui/tx_world.h"

namespace kolva {

class tx_dmg : public tx_world {
    KOLVA_COMPONENT(tx_dmg)

public:
    static constexpr float startScale = 3;   // the size it swells in from
    static constexpr double swellTime = 0.5; // seconds to shrink to its own size
    static constexpr float lift = 1;         // units towards the viewer
    static constexpr double liftTime = 1;    // seconds of the lift
    static constexpr double lifeTime = 1;    // seconds from its start to its end

    // Text: the amount rounded to the nearest whole number, after the type's shape (util::dmgTypeMark) with the
    // colour-blind palette; colour: the damage type's in the player's palette (util::dmgTypeColor).
    void setup(float f, dmg::en_type type);
    // f rounded to the nearest whole number, a half to the even one: 12.5 gives "12", 13.5 gives "14".
    static std::string amountText(float f);

protected:
    // The swell, the lift and the countdown.
    engine::routine co_show() override;
};

} // namespace kolva
