#pragma once
// The automatic-play toggle: a click flips the player's choice and applies it; the text is at full opacity
// with the check mark shown while automatic play is on, and faded with the mark hidden while it is off.
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"
#include "engine/widgets/text_element.h"

namespace kolva {

class tg_auto : public engine::component {
    KOLVA_COMPONENT(tg_auto)

public:
    engine::ref<engine::text_element> tx_auto; // configuration: the toggle's text
    engine::object_ref gbj_check;              // configuration: the check mark

    static constexpr float offTextAlpha = 0.41f;

    // Flips playerControl's autoChecked, applies it (auto_check) and shows the result.
    void OnClick();
    // Shows useAuto: opacity 1 and the mark on, or opacity 0.41 and the mark off.
    void refresh();
    void on_start() override { refresh(); }
    void on_update() override { refresh(); } // the automatic-play key flips it too
};

} // namespace kolva
