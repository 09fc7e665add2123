/*
 * Keeps the list of enabled toggles that exclude each other. A toggle adds and removes itself, and
 * reports when it turns on; the group then switches the others off through set_on, which notifies
 * their observers.
 */
#include "engine/widgets/toggle_group.h"

#include <algorithm>

#include "engine/widgets/toggle.h"

namespace engine {

const class_desc& toggle_group::static_desc() {
    static const class_desc d = describe<toggle_group>("toggle_group")
                                    .base<component>()
                                    .field("allow_switch_off", &toggle_group::allow_switch_off)
                                    .done();
    return d;
}

std::vector<toggle*> toggle_group::members() const {
    std::vector<toggle*> out;
    for (const auto& r : members_)
        if (toggle* t = r.get()) out.push_back(t);
    return out;
}

toggle* toggle_group::active_toggle() const {
    for (toggle* t : members())
        if (t->is_on) return t;
    return nullptr;
}

void toggle_group::member_turned_on(toggle& on) {
    // members() returns a separate list, so notices that enable or disable toggles cannot disturb
    // this loop.
    for (toggle* t : members())
        if (t != &on && t->is_on) t->set_on(false);
}

void toggle_group::add(toggle& t) {
    // Drops references whose toggle is gone; the check below keeps a toggle from being listed
    // twice.
    std::erase_if(members_, [](const ref<toggle>& r) { return !r; });
    if (std::none_of(members_.begin(), members_.end(), [&](const ref<toggle>& r) { return r.get() == &t; }))
        members_.emplace_back(&t);
}

void toggle_group::remove(toggle& t) {
    std::erase_if(members_, [&](const ref<toggle>& r) { return !r || r.get() == &t; });
}

} // namespace engine
