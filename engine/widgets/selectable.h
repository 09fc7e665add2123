#pragma once
// The base of the screen widgets a finger presses: buttons, toggles and text inputs. The pointer pass
// (widget_input.h) presses the top-most selectable under a touch that goes down and releases it when the touch
// goes up; a press that ends inside the element is a click. A scroll view that starts dragging cancels it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h" // ref<widget> fields resolve through it

namespace engine {

class selectable : public component {
    KOLVA_COMPONENT(selectable)

public:
    bool interactable = true;               // disabled widgets block touches but ignore them
    bool focusable = true;                  // the keys' and the pad's focus may rest on it
    engine::color normal_color{1, 1, 1, 1}; // tints of the element's image by state
    engine::color pressed_color{0.78f, 0.78f, 0.78f, 1};
    engine::color disabled_color{0.78f, 0.78f, 0.78f, 0.5f};

    // Takes clicks: interactable, enabled and shown.
    bool can_click() const;
    bool is_pressed() const { return press_serial_ != 0; }
    // The tint its image draws with now.
    engine::color current_tint() const;

    // The pointer pass: a touch went down on it, went up (inside or not), or was taken by a drag.
    void press(std::uint64_t touch_serial);
    void release(std::uint64_t touch_serial, bool inside);
    void cancel_press();
    std::uint64_t press_serial() const { return press_serial_; }

    // A click: what the widget does when pressed and released inside while it can click.
    virtual void on_click() {}

    void on_disable() override { set_press_serial(0); }
    ~selectable() override { set_press_serial(0); }

    // How many selectables are pressed now, in every scene: with none and no touch, the pointer pass has
    // nothing to do.
    static std::size_t pressed_count() { return pressed_count_; }

private:
    void set_press_serial(std::uint64_t serial) {
        if ((press_serial_ != 0) != (serial != 0)) serial != 0 ? ++pressed_count_ : --pressed_count_;
        press_serial_ = serial;
    }
    std::uint64_t press_serial_ = 0;
    static inline std::size_t pressed_count_ = 0;
};

// The object a binding calls: the reference if set, else the object at the scene path, else the widget's own
// object. nullptr (with a warning) when a path names nothing.
game_object* binding_target(const component& self, const object_ref& target, const std::string& target_path);

} // namespace engine
