#pragma once
// The arena dialog's body: the current step's tier picture, label, explanation and reward; enter() starts the
// arena map of the current step.
#include "engine/scene/component.h"

namespace engine {
class image;
class text_element;
} // namespace engine

namespace kolva {

class ui_dialog_arena : public engine::component {
    KOLVA_COMPONENT(ui_dialog_arena)

public:
    engine::ref<engine::image> img_tier;
    engine::ref<engine::text_element> tx_tier;
    engine::ref<engine::text_element> tx_tut;
    engine::ref<engine::text_element> tx_rewardCount;

    // The database's current arena step, 1 to 20.
    static int tier();
    // The tier picture of a step: "sprite/tier/" + (step − 1) / 5.
    static std::string tierSprite(int step);

    // Refreshes the texts and the picture once the database is set up.
    void on_enable() override;
    void refresh();
    // The arena map of the current step, floor 1, entrance −1.
    void enter();
};

} // namespace kolva
