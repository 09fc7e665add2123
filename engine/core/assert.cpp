#include "engine/core/assert.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {

void default_handler(const assert_failure& f) {
    const std::string text = describe_failure(f);
#ifdef NDEBUG
    // In a Release build each place is told once, and the caller takes its safe way out.
    static std::set<std::pair<std::string, unsigned>> told;
    if (!told.emplace(f.where.file_name(), f.where.line()).second) return;
    log_error(text);
#else
    log_error(text);
    std::fflush(stderr);
    std::abort();
#endif
}

assert_handler g_handler = &default_handler;

} // namespace

assert_handler set_assert_handler(assert_handler handler) {
    assert_handler old = g_handler == &default_handler ? nullptr : g_handler;
    g_handler = handler ? handler : &default_handler;
    return old;
}

std::string_view project_file(const char* file_name) {
    // This file's own name tells where the project's root lies in the names the compiler gives.
    static const std::string_view root = [] {
        std::string_view self = __FILE__, tail = "engine/core/assert.cpp";
        return self.ends_with(tail) ? self.substr(0, self.size() - tail.size()) : std::string_view{};
    }();
    std::string_view name = file_name;
    if (!root.empty() && name.starts_with(root)) name.remove_prefix(root.size());
    while (name.starts_with("../") || name.starts_with("./")) name.remove_prefix(name.find('/') + 1);
    return name;
}

std::string describe_failure(const assert_failure& f) {
    std::string text(project_file(f.where.file_name()));
    text += ":" + std::to_string(f.where.line()) + ": assert failed: ";
    text += f.condition;
    text += " (";
    text += f.message;
    text += ")";
    return text;
}

bool assert_failed(std::string_view condition, std::string_view message, engine::source_place where) {
    g_handler(assert_failure{condition, message, where});
    return false;
}

} // namespace engine
