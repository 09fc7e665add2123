/*
 * Keeps a switch's state, check mark, group and observers in step. Clicks and the "flip" operation
 * go through on_click, which applies the click rules and then calls set_on, where a change reaches
 * the group first, then the bound method, then the listeners. Enabling and disabling joins and
 * leaves the group.
 */
#include "engine/widgets/toggle.h"

#include "engine/scene/game_object.h"
#include "engine/widgets/toggle_group.h"

namespace engine {

const class_desc& toggle::static_desc() {
    static const class_desc d = describe<toggle>("toggle")
                                    .base<selectable>()
                                    .field("is_on", &toggle::is_on)
                                    .reference("group", &toggle::group)
                                    .reference("check_mark", &toggle::check_mark)
                                    .reference("target", &toggle::target)
                                    .field("target_path", &toggle::target_path)
                                    .field("method", &toggle::method)
                                    .op("flip", &toggle::on_click)
                                    .done();
    return d;
}

void toggle::show_check() {
    if (game_object* mark = check_mark.get()) mark->set_active(is_on);
}

void toggle::set_on_without_notify(bool on) {
    is_on = on;
    show_check();
}

void toggle::set_on(bool on) {
    // An unchanged state notifies nobody, but the check mark is still brought in line.
    if (on == is_on) {
        show_check();
        return;
    }
    // Stored before the group is told, so the others switch off, and send their own notices, while
    // this one already reads as on.
    set_on_without_notify(on);
    if (on)
        if (toggle_group* g = group.get()) g->member_turned_on(*this);
    if (!method.empty())
        if (game_object* t = binding_target(*this, target, target_path))
            t->invoke(method, on ? 1 : 0, caller(object()));
    // Iterates over a copy, so a listener may add or remove listeners during the call.
    const auto current = listeners_;
    for (const auto& [id, l] : current) l(on);
}

void toggle::on_click() {
    if (!can_click()) return;
    // Refuses the click only; set_on(false) still works, and the group relies on it.
    if (is_on && group && !group->allow_switch_off) return;
    set_on(!is_on);
}

int toggle::add_listener(listener l) {
    listeners_.emplace_back(next_listener_, std::move(l));
    return next_listener_++;
}

void toggle::remove_listener(int id) {
    std::erase_if(listeners_, [id](const auto& e) { return e.first == id; });
}

void toggle::on_enable() {
    if (toggle_group* g = group.get()) {
        g->add(*this);
        if (is_on) g->member_turned_on(*this);
    }
    show_check();
}

void toggle::on_disable() {
    selectable::on_disable();
    if (toggle_group* g = group.get()) g->remove(*this);
}

} // namespace engine
