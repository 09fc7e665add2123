#pragma once
// Back key on a screen with a close button: presses that button, running its click actions as a tap would.
#include "engine/scene/object_ref.h"
#include "engine/widgets/button.h"
#include "game/ui/androidEscapeBase.h"

namespace kolva {

class androidEscapeBt : public androidEscapeBase {
    KOLVA_COMPONENT(androidEscapeBt)

public:
    engine::ref<engine::button> bt_target; // the button to press

protected:
    void onBack() override;
};

} // namespace kolva
