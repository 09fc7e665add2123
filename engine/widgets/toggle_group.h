#pragma once
// Toggles of one group: at most one is on; turning one on turns the others off. Without allow_switch_off the
// one that is on stays on when clicked.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h" // ref<widget> fields resolve through it

namespace engine {

class toggle;

class toggle_group : public component {
    KOLVA_COMPONENT(toggle_group)

public:
    bool allow_switch_off = false;

    // The first toggle of the group that is on, or nullptr.
    toggle* active_toggle() const;
    // Turns every other member off (called by a member turning on).
    void member_turned_on(toggle& t);
    void add(toggle& t);
    void remove(toggle& t);
    std::vector<toggle*> members() const;

private:
    std::vector<ref<toggle>> members_;
};

} // namespace engine
