/*
 * Puts arguments, callers and failed calls into words, and reports the failures.
 * report_call_failure builds the failure's text, logs it unless the set of logged texts already
 * holds it, then passes the failure to the current handler; that set and the handler are shared by
 * the whole program.
 */
#include "engine/scene/calls.h"

#include <charconv>
#include <set>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {
call_failure_handler g_handler = nullptr;
std::set<std::string, std::less<>>& logged() {
    static std::set<std::string, std::less<>> s;
    return s;
}
} // namespace

std::string describe_arg(const call_arg& arg) {
    if (const auto* i = std::get_if<int>(&arg)) return "whole number " + std::to_string(*i);
    if (const auto* f = std::get_if<float>(&arg)) {
        char buf[32];
        // to_chars writes the shortest digits that read back as the same float, so 2.5 gives
        // "number 2.5"; it adds no terminating zero, hence the string built from a range.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *f);
        return "number " + std::string(buf, ec == std::errc{} ? end : buf);
    }
    if (const auto* s = std::get_if<std::string>(&arg)) return "text \"" + *s + "\"";
    return "nothing";
}

std::string_view arg_kind_name(arg_kind kind) {
    switch (kind) {
    case arg_kind::none:
        return "no argument";
    case arg_kind::whole:
        return "a whole number";
    case arg_kind::number:
        return "a number";
    case arg_kind::text:
        return "a text";
    }
    return "?";
}

std::string lenient_arg_note(arg_kind given, arg_kind wanted) {
    // Past this line the two kinds differ and neither is none, so the switch only has to tell
    // apart real conversions.
    if (given == wanted || given == arg_kind::none || wanted == arg_kind::none) return {};
    switch (given) {
    case arg_kind::whole:
        if (wanted == arg_kind::text)
            return "a whole number passed as its digits to an operation that takes a text";
        return {}; // a whole number is a number
    case arg_kind::number:
        if (wanted == arg_kind::whole) return "a number read as a whole number when the call is made";
        return {};
    case arg_kind::text:
        return "a text read as " + std::string(arg_kind_name(wanted)) + " when the call is made";
    case arg_kind::none:
        return {};
    }
    return {};
}

std::string caller::text() const {
    std::string place = std::string(project_file(where_.file_name())) + ":" + std::to_string(where_.line());
    return object_ ? object_->path() + " (" + place + ")" : place;
}

std::string call_failure::text() const {
    return caller + " -> " + (target.empty() ? name : target) + ": " + problem;
}

call_failure_handler set_call_failure_handler(call_failure_handler handler) {
    call_failure_handler old = g_handler;
    g_handler = handler;
    return old;
}

void report_call_failure(call_failure failure) {
    std::string text = failure.text();
    // insert tells whether the text is new, so a repeat stays out of the log while the handler
    // still gets it.
    if (logged().insert(text).second) log_error(text);
    if (g_handler) g_handler(failure);
}

void forget_logged_call_failures() { logged().clear(); }

} // namespace engine
