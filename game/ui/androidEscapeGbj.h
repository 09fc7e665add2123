#pragma once
// Back key on a screen without a close button: hides the screen itself (through its Panel when it has one).
#include "game/ui/androidEscapeBase.h"

namespace kolva {

class androidEscapeGbj : public androidEscapeBase {
    KOLVA_COMPONENT(androidEscapeGbj)

protected:
    void onBack() override;
};

} // namespace kolva
