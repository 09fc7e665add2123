/*
 * Polls the network and the ad manager on every update and touches the three scene objects only
 * when the answer differs from the state kept in st.
 */
#include "game/services/rewardIsReadyChecker.h"

#include "engine/device/network.h"
#include "engine/scene/game_object.h"
#include "game/services/ads_manager.h"

namespace kolva {

const engine::class_desc& rewardIsReadyChecker::static_desc() {
    static const engine::class_desc d = engine::describe<rewardIsReadyChecker>("rewardIsReadyChecker")
                                            .base<engine::component>()
                                            .reference("normal", &rewardIsReadyChecker::normal)
                                            .reference("loading", &rewardIsReadyChecker::loading)
                                            .reference("wifi", &rewardIsReadyChecker::wifi)
                                            .done();
    return d;
}

// The network is asked first, so a loaded ad still shows as noWifi while offline. Without a live
// ad manager the answer is loading.
rewardIsReadyChecker::state rewardIsReadyChecker::current() {
    if (!engine::network_reachability::current().reachable()) return state::noWifi;
    return ads_manager::instance && ads_manager::instance->rewardAdIsReady() ? state::ready : state::loading;
}

void rewardIsReadyChecker::on_update() {
    const state s = current();
    // st starts as idle, which current() never returns, so the first update applies a look
    // whatever the scene had switched on.
    if (s != st) apply(s);
}

void rewardIsReadyChecker::apply(state s) {
    st = s;
    auto show = [](const engine::object_ref& r, bool on) {
        // A reference that yields no object is skipped, so a button may lack one of the looks.
        if (engine::game_object* o = r.get()) o->set_active(on);
    };
    switch (s) {
    case state::noWifi:
        show(wifi, true);
        show(loading, false);
        show(normal, false);
        break;
    case state::ready:
        show(normal, true);
        show(loading, false);
        show(wifi, false);
        break;
    case state::loading:
        show(loading, true);
        show(normal, false);
        show(wifi, false);
        break;
    case state::idle:
        break;
    }
}

} // namespace kolva
