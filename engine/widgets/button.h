#pragma once
// A button: a click invokes an operation by name on a target object with a whole-number argument (an
// operation without argument is called without), then the listeners added in code. A target object without
// the operation ignores the call (logged as a warning, a likely layout mistake).
#include <functional>
#include <string>
#include <vector>

#include "engine/widgets/selectable.h"

namespace engine {

class button : public selectable {
    KOLVA_COMPONENT(button)

public:
    object_ref target;       // an object of the same template; else target_path; else this object
    std::string target_path; // a scene path ("game"), resolved at each click
    std::string method;      // the operation to invoke; empty: only the listeners
    int argument = 0;

    // Runs the binding and the listeners (only while it can click).
    void click();
    void on_click() override { click(); }
    using listener = std::function<void()>;
    // Called after the binding on each click; the id removes it.
    int add_listener(listener l);
    void remove_listener(int id);
    int click_count() const { return clicks_; }

private:
    std::vector<std::pair<int, listener>> listeners_;
    int next_listener_ = 1;
    int clicks_ = 0;
};

} // namespace engine
