#pragma once
// The loading overlay: covers the screen while a purchase is in progress. One live instance in `instance`;
// `pop` is hidden when created. It hides itself after `timeout` unscaled seconds, so a service that never
// answers cannot leave the screen covered.
//
// The component must sit on an object that stays shown (not on `pop` itself).
#include "engine/core/current.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace kolva {

class ui_screenLoading : public engine::component {
    KOLVA_COMPONENT(ui_screenLoading)

public:
    static engine::current<ui_screenLoading> instance; // the live overlay, cleared when it goes

    engine::object_ref pop; // the overlay
    float timeout = 20;     // unscaled seconds before it hides itself

    ~ui_screenLoading() override;
    void on_create() override; // instance = this; pop hidden
    void on_destroy() override;
    void on_update() override; // the time-out

    void show();
    void hide();
    bool isShown() const;

private:
    double shownFor_ = 0;
};

} // namespace kolva
