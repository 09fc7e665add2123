#pragma once
// A panel that keeps the size of a text plus a margin each frame (the text measured as it draws), so a block
// of changing length always sits on its own background. Its anchors and pivot decide which way it grows.
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
class text_element;
}

namespace kolva {

class ui_fitBox : public engine::component {
    KOLVA_COMPONENT(ui_fitBox)

public:
    engine::ref<engine::text_element> tx; // the text to fit
    engine::vec2 margin{24, 16};          // extra width and height around it
    bool fitWidth = false;                // the width follows the text too (else only the height)

    void on_update() override;
};

} // namespace kolva
