#pragma once
// The first-run name entry.
#include <string>
#include <string_view>

#include "engine/scene/component.h"

namespace engine {
class text_input;
}

namespace kolva {

class ui_setName : public engine::component {
    KOLVA_COMPONENT(ui_setName)

public:
    // The longest name the name tag shows, in characters.
    static constexpr std::size_t maxNameLength = 16;

    engine::ref<engine::text_input> inputField;

    // The typed name cleaned (cleanName), or "player" + a random 1 to 999 as four digits when nothing is
    // left; saved as the player's name and given to the player's hero; the start-up step 1 becomes 2; this
    // screen closes.
    void setName();

    // Control characters and broken UTF-8 dropped, spaces trimmed at both ends, at most maxNameLength
    // characters.
    static std::string cleanName(std::string_view typed);
    // "player" + n as four digits with leading zeros: defaultName(42) is "player0042".
    static std::string defaultName(int n);
};

} // namespace kolva
