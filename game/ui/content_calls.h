#pragma once
// The names content uses to reach into the game's classes, checked against the class descriptions: the
// operations buttons, toggles and text inputs call and the objects they call them on, the back key's calls,
// the members bound texts read and the classes they read them from, and the operations animation events
// name. A name that reaches nothing would otherwise only show when a player presses the button.
#include <functional>
#include <string>

namespace engine {
class content_library;
}

namespace kolva {

class content_calls {
public:
    using problem_sink = std::function<void(std::string file, int line, std::string message)>;

    // Builds every template and scene of the content under an inactive holder and reports each name that
    // reaches nothing, with the file and line of the component that uses it. The game's classes must be
    // registered; a template that does not build is left to the template check.
    static void check(const engine::content_library& content, const problem_sink& report);
};

} // namespace kolva
