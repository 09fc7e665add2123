#pragma once
// What the player does, by name ("spin", "moveUp", "food1", "back"), and the keys and pad buttons that do
// it. The game reads actions, never raw keys, so a player can bind the keys they like.
//
// Defaults come from a settings file of the content; the player's own bindings are kept as text (one
// action a line: "spin=Space,J") in the preferences. A saved binding that names no key, an unknown action,
// or a key bound to two actions is ignored with a log line, and those actions keep their defaults.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_events.h"

namespace engine {

class input_state;

struct action_binding {
    std::vector<std::string> keys; // SDL key names, as the input state reads them
    std::vector<pad_button> pad;   // pad buttons that do it too
};

class action_map {
public:
    // The actions in the order a list of them shows, each with its default binding.
    void define(std::string action, action_binding defaults);
    const std::vector<std::string>& actions() const { return order_; }
    bool has(std::string_view action) const { return bindings_.count(action) > 0; }
    const action_binding& binding(std::string_view action) const;
    const action_binding& default_binding(std::string_view action) const;

    bool held(const input_state& in, std::string_view action) const;
    bool went_down(const input_state& in, std::string_view action) const;
    // The four move actions as axes (right and up positive; opposite ones cancel), or the pad's left
    // stick beyond dead_zone when the keys are idle.
    vec2 move(const input_state& in, float dead_zone) const;

    // Binds key (alone) to action. Refused when another action has that key: returns that action's name.
    std::optional<std::string> rebind_key(std::string_view action, std::string_view key);
    void restore_defaults();

    // The player's key bindings as text, and back. Parsing applies what is sound and returns a line
    // for each entry it ignored.
    std::string saved_keys() const;
    std::vector<std::string> load_saved_keys(std::string_view text);

    // Names of pad buttons in settings files ("a", "b", "start", "left_shoulder", "dpad_up", ...).
    static std::optional<pad_button> pad_button_named(std::string_view name);

private:
    // The action that has key, other than `except`.
    std::optional<std::string> owner_of(std::string_view key, std::string_view except) const;

    std::vector<std::string> order_;
    std::map<std::string, action_binding, std::less<>> bindings_, defaults_;
};

} // namespace engine
