#pragma once
// Switches a rewarded-ad button's look between ready, loading and offline, each frame.
#include "engine/scene/component.h"
#include "engine/scene/object_ref.h"

namespace kolva {

class rewardIsReadyChecker : public engine::component {
    KOLVA_COMPONENT(rewardIsReadyChecker)

public:
    enum class state { idle = 0, noWifi = 1, ready = 2, loading = 3 };
    KOLVA_ENUM_NAMES(state, {"idle", state::idle}, {"noWifi", state::noWifi}, {"ready", state::ready},
                     {"loading", state::loading})

    engine::object_ref normal;  // the ready look
    engine::object_ref loading; // the loading look
    engine::object_ref wifi;    // the offline look
    state st = state::idle;

    // No network: noWifi; else ready when a rewarded ad is loaded, loading otherwise. A change shows the
    // look of the new state and hides the others.
    void on_update() override;
    // The state by the device and the ad manager now.
    static state current();
    void apply(state s);
};

} // namespace kolva
