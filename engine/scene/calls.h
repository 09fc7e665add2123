#pragma once
// Calls by name: what a call carries, who made it, and what happens to one that cannot reach anything.
//
// A receiver without the operation ignores the call when some described class has it (a broadcast, an
// optional receiver, a reward whose target went). These are errors instead: an operation name no described
// class has, a class looked up by a name no class has, an argument that does not convert to the
// operation's. Each is logged once, naming the caller, the target and the name, and handed to the call
// failure handler (the test programs fail the running test there).
#include "engine/core/source_place.h"
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class game_object;

using call_arg = std::variant<std::monostate, int, float, std::string>;
enum class arg_kind { none, whole, number, text };

// "nothing", "whole number 3", "number 2.5", "text \"abc\""
std::string describe_arg(const call_arg& arg);
// "no argument", "a whole number", "a number", "a text"
std::string_view arg_kind_name(arg_kind kind);

// What converting an argument of kind `given` for an operation that takes `wanted` notes ("a whole number
// passed as its digits to an operation that takes a text"); empty when it passes as it is, is not passed (the
// operation takes none) or cannot pass at all.
std::string lenient_arg_note(arg_kind given, arg_kind wanted);

// Who makes a call by name: the place in the code, and the object on whose behalf when there is one (a
// button, an animator). Cheap to pass; its text is only made when a call fails.
class caller {
public:
    caller(engine::source_place where = engine::source_place::current()) : where_(where) {}
    caller(const game_object& object, engine::source_place where = engine::source_place::current())
        : object_(&object), where_(where) {}

    // "ui/setName/bt_ok (engine/widgets/button.cpp:37)", or the place alone.
    std::string text() const;

private:
    const game_object* object_ = nullptr;
    engine::source_place where_;
};

struct call_failure {
    std::string caller;  // caller::text()
    std::string target;  // the object called, or "" when a class was looked up
    std::string name;    // the operation or class name
    std::string problem; // "no class describes an operation \"sav\""

    // "ui/setName/bt_ok (engine/widgets/button.cpp:37) → lobby/ui/setName: no class describes ..."
    std::string text() const;
};

using call_failure_handler = void (*)(const call_failure&);

// Replaces the handler for every later failure; returns the previous one. Null: failures are only logged.
call_failure_handler set_call_failure_handler(call_failure_handler handler);
// Logs the failure as an error (each text once per run) and hands it to the handler.
void report_call_failure(call_failure failure);
// Forgets which failures were logged, so each test starts afresh.
void forget_logged_call_failures();

} // namespace engine
