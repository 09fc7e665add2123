#pragma once
// The player's actions and the keys and pad buttons that do them. The defaults come from the content's
// "settings/actions" (or, for content without one, the standard layout below); the player's own keys are
// kept in the preferences under "keyBindings" and applied over them. The scene's input holds the result.
#include <string>
#include <vector>

#include "engine/input/action_map.h"

namespace engine {
class content_library;
}

namespace kolva {

class keyBindings {
public:
    static constexpr const char* prefsKey = "keyBindings";

    // Every action the game reads, in the order the options list them.
    static const std::vector<std::string>& actionNames();
    // Defines every action with its default (content file or standard layout), then applies the saved keys;
    // bad saved entries are ignored with a log line each. Throws content_error for a bad settings file.
    static void load(engine::action_map& into, const engine::content_library* content);
    // The defaults alone, as the content defines them.
    static engine::action_map defaults(const engine::content_library* content);
    // Writes the player's keys to the preferences; false (and logged by the store) when it failed.
    static bool save(const engine::action_map& from);
};

} // namespace kolva
