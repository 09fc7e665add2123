#pragma once
// An on/off switch: a click flips it (a group member that is on stays on unless the group allows switching
// off); its check-mark object is shown exactly while it is on. A change invokes the operation `method` on the
// target with 1 for on and 0 for off, then the listeners.
#include <functional>
#include <string>
#include <vector>

#include "engine/widgets/selectable.h"

namespace engine {

class toggle_group;

class toggle : public selectable {
    KOLVA_COMPONENT(toggle)

public:
    bool is_on = false;
    ref<toggle_group> group; // optional, an object of the same template with a toggle_group
    object_ref check_mark;   // shown while on
    object_ref target;       // as for buttons: reference, else target_path, else this object
    std::string target_path;
    std::string method; // called with 1 or 0 on each change; empty: none

    // Sets the state; a change updates the check mark and the group and notifies.
    void set_on(bool on);
    // Sets the state and the check mark without notifying anyone.
    void set_on_without_notify(bool on);
    void on_click() override;

    using listener = std::function<void(bool)>;
    int add_listener(listener l);
    void remove_listener(int id);

    void on_enable() override;
    void on_disable() override;

private:
    void show_check();
    std::vector<std::pair<int, listener>> listeners_;
    int next_listener_ = 1;
};

} // namespace engine
