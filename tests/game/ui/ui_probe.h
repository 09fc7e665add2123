#pragma once
// Small helpers of the interface tests: a receiver that records the operations called on it by name, and a
// screen tree built in code under a ui_manager.
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/ui/ui_manager.h"

namespace ui_test {

// Records each call: "name" or "name:arg", and whether its object was shown at the time.
class probe : public engine::component {
    KOLVA_COMPONENT(probe)

public:
    std::vector<std::string> calls;
    std::vector<bool> shown;
    std::string askOnReply; // a reply that asks a new one-button message with this text

    void refresh() { record("refresh"); }
    void talk() { record("talk"); }
    void OnOpenExitToLobbyPopup(int n);
    void OnArenaVictoryBt(int n) { record("OnArenaVictoryBt:" + std::to_string(n)); }

private:
    void record(std::string call) {
        calls.push_back(std::move(call));
        shown.push_back(object().active_in_hierarchy());
    }
};

// Creates an object under parent with a given active flag.
inline engine::game_object& node(engine::scene& s, engine::game_object* parent, const char* name,
                                 bool active = true) {
    engine::game_object& o = s.create(name, parent);
    o.set_active(active);
    return o;
}

// The one frame of the tests: 1/50 s and one physics step.
inline void frame(engine::scene& s, int count = 1) {
    for (int i = 0; i < count; ++i) s.run_frame({0.02, 1});
}

} // namespace ui_test
