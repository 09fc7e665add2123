#pragma once
// Whether a touch is over the interface: isPointerOnUI is true in a frame when any touch still down lies
// over a screen element that takes touches. One component on the screen tree keeps it each frame.
#include "engine/scene/component.h"

namespace kolva {

class ui_pointerState : public engine::component {
    KOLVA_COMPONENT(ui_pointerState)

public:
    static inline bool isPointerOnUI = false;

    ~ui_pointerState() override;
    void on_update() override;
    void on_disable() override { isPointerOnUI = false; }
};

} // namespace kolva
