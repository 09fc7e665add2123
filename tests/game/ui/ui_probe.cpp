/*
 * Describes the probe's operations so that they can be called by name, and defines the reply that
 * may ask a further message.
 */
#include "ui_probe.h"

#include "game/ui/pop_message.h"

namespace ui_test {

// The description is built once, on the first call, and the same object is returned afterwards.
const engine::class_desc& probe::static_desc() {
    static const engine::class_desc d = engine::describe<probe>("probe")
                                            .base<engine::component>()
                                            .op("refresh", &probe::refresh)
                                            .op("talk", &probe::talk)
                                            .op("OnOpenExitToLobbyPopup", &probe::OnOpenExitToLobbyPopup)
                                            .op("OnArenaVictoryBt", &probe::OnArenaVictoryBt)
                                            .done();
    return d;
}

void probe::OnOpenExitToLobbyPopup(int n) {
    record("OnOpenExitToLobbyPopup:" + std::to_string(n));
    // The new message opens while the reply is still running.
    if (!askOnReply.empty() && kolva::pop_message::instance) kolva::pop_message::instance->open(askOnReply);
}

} // namespace ui_test
