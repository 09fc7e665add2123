/*
 * Tracks which touch holds a widget down and turns a matching release into a click. The press is a
 * stored serial, 0 for none, and every change goes through set_press_serial so that the static
 * pressed count stays right. binding_target stands apart: it finds the object that a widget's
 * callback is invoked on.
 */
#include "engine/widgets/selectable.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

const class_desc& selectable::static_desc() {
    static const class_desc d = describe<selectable>("selectable")
                                    .base<component>()
                                    .field("interactable", &selectable::interactable)
                                    .field("focusable", &selectable::focusable)
                                    .field("normal_color", &selectable::normal_color)
                                    .field("pressed_color", &selectable::pressed_color)
                                    .field("disabled_color", &selectable::disabled_color)
                                    .done();
    return d;
}

bool selectable::can_click() const { return interactable && is_active_and_enabled(); }

color selectable::current_tint() const {
    // Tested first, so a widget switched off in mid-press shows the disabled colour although its
    // serial is still set.
    if (!interactable) return disabled_color;
    return is_pressed() ? pressed_color : normal_color;
}

void selectable::press(std::uint64_t touch_serial) {
    if (can_click()) set_press_serial(touch_serial);
}

void selectable::release(std::uint64_t touch_serial, bool inside) {
    if (press_serial_ == 0 || press_serial_ != touch_serial) return;
    // Cleared before on_click, so the handler already sees the widget as not pressed.
    set_press_serial(0);
    if (inside && can_click()) on_click();
}

void selectable::cancel_press() { set_press_serial(0); }

game_object* binding_target(const component& self, const object_ref& target, const std::string& target_path) {
    if (game_object* o = target.get()) return o;
    if (!target_path.empty()) {
        game_object* o = self.object().owner().find(target_path);
        if (!o) log_warning(self.object().path() + ": no object \"" + target_path + "\" to call");
        return o;
    }
    return &self.object();
}

} // namespace engine
