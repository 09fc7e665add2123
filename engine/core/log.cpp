/*
 * Filters log lines by level and passes the rest to a single destination, the sink if one is set
 * and standard error if not, with the four log functions all going through write().
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {
log_sink g_sink;
log_level g_threshold = log_level::info;

void write(log_level level, std::string_view line) {
    // Relies on the enumerators running from debug up to error; a line exactly at the threshold
    // passes.
    if (level < g_threshold) return;
    if (g_sink) {
        g_sink(level, line);
        return;
    }
    const char* prefix = level == log_level::debug     ? "debug: "
                         : level == log_level::info    ? ""
                         : level == log_level::warning ? "warning: "
                                                       : "error: ";
    // The length is given because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}
} // namespace

log_sink set_log_sink(log_sink sink) {
    log_sink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}
void set_log_threshold(log_level level) { g_threshold = level; }
log_level log_threshold() { return g_threshold; }
void log_debug(std::string_view line) { write(log_level::debug, line); }
void log_info(std::string_view line) { write(log_level::info, line); }
void log_warning(std::string_view line) { write(log_level::warning, line); }
void log_error(std::string_view line) { write(log_level::error, line); }

} // namespace engine
