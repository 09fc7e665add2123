#pragma once
// A small layout helper for screens: stretches its element over the parent and decides whether it starts
// shown.
#include "engine/scene/component.h"

namespace kolva {

class Panel : public engine::component {
    KOLVA_COMPONENT(Panel)

public:
    bool startShow = true; // whether the element starts shown
    bool autoZero = true;  // edge offsets set to zero when created, so it fills its parent

    // Offsets zeroed when autoZero; hidden unless startShow, else isShow set.
    void on_create() override;
    // Hides the element and clears isShow.
    void hide();
    // Sets isShow only.
    void show();
    bool isShow() const { return isShow_; }
    // true on a panel not yet shown runs show(); true on a shown panel changes nothing; false runs hide().
    void setIsShow(bool value);

private:
    bool isShow_ = false;
};

} // namespace kolva
