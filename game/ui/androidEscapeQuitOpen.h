#pragma once
// Back key on the game's base screen: opens the quit confirmation. Its focus element is the confirmation
// itself, so it answers only when no other screen is above it; while the confirmation is shown it leaves
// the press to the confirmation's own back component.
#include "engine/scene/object_ref.h"
#include "game/ui/androidEscapeBase.h"

namespace kolva {

class androidEscapeQuitOpen : public androidEscapeBase {
    KOLVA_COMPONENT(androidEscapeQuitOpen)

public:
    engine::object_ref gbj_quit; // the quit confirmation screen

protected:
    engine::game_object* focusElement() override;
    bool readyForBack() const override;
    void onBack() override;
};

} // namespace kolva
