#pragma once
// Asserts for programmer errors: a precondition of the engine that code, never content, can break (a physics
// change while the world steps, a scene guard running out, an empty handle read).
//
//   if (!KOLVA_ASSERT(!world_.locked(), "bodies change only outside the step")) return;
//
// KOLVA_ASSERT is an expression that is true when the condition holds. When it does not, the assert handler is
// called with the condition, the message and the place; the expression is then false so the code can take
// its safe way out. The default handler logs the failure and, in a Debug build, aborts; a Release build logs
// each place once and goes on. The test programs install a handler that fails the running test instead.
#include "engine/core/source_place.h"
#include <string>
#include <string_view>

namespace engine {

struct assert_failure {
    std::string_view condition; // the condition as written
    std::string_view message;   // what the caller broke
    engine::source_place where;
};

using assert_handler = void (*)(const assert_failure&);

// Replaces the handler for every later failure; returns the previous one. Null restores the default.
assert_handler set_assert_handler(assert_handler handler);
// "engine/scene/scene.cpp:42: assert failed: !guard_spent (the scene guard ran out)", the file named from
// the project's root.
std::string describe_failure(const assert_failure& f);
// A source file's name from the project's root ("engine/scene/scene.cpp"), as the compiler gave it otherwise.
std::string_view project_file(const char* file_name);
// Calls the handler; returns false so the macro can be used as a condition.
bool assert_failed(std::string_view condition, std::string_view message,
                   engine::source_place where = engine::source_place::current());

} // namespace engine

#define KOLVA_ASSERT(condition, message)                                                                          \
    (static_cast<bool>(condition) ? true : ::engine::assert_failed(#condition, (message)))
