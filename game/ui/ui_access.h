#pragma once
// The accessibility page, opened from the options screen: switches for the screen shake, the flashes, the
// hit-stop, the colour-blind palette and the high-contrast HUD, and the text size (100, 125, 150 %, one press
// to the next). Each switch shows "on" or "off", each change is saved in the preferences at once, and a sample
// line shows the four damage types in the palette chosen.
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/widgets/text_element.h"

namespace kolva {

class ui_access : public engine::component {
    KOLVA_COMPONENT(ui_access)

public:
    engine::ref<engine::text_element> tx_shake; // each switch's state
    engine::ref<engine::text_element> tx_flash;
    engine::ref<engine::text_element> tx_hitStop;
    engine::ref<engine::text_element> tx_colorBlind;
    engine::ref<engine::text_element> tx_contrast;
    engine::ref<engine::text_element> tx_textSize; // "125%"
    engine::ref<engine::text_element> tx_preview;  // the damage types in the palette chosen

    // The labels follow the saved options each time the page shows.
    void on_enable() override;

    void shakeToggle();
    void flashToggle();
    void hitStopToggle();
    void colorBlindToggle();
    void contrastToggle(); // also redraws the HUD
    void textSizeNext();   // 100 → 125 → 150 → 100, applied to every text at once

    // The labels from the saved options.
    void refresh();
    // The sample line: each damage type's name in its colour, after its shape with the colour-blind palette.
    static std::string previewText();
};

} // namespace kolva
