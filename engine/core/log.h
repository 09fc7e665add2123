#pragma once
// Diagnostic log lines: plain text, one line each, to standard error unless a sink is set (tests capture it).
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// debug: the game's diagnostic lines (what it loads, chooses and does), shown only when asked for (--verbose).
enum class log_level { debug, info, warning, error };

using log_sink = std::function<void(log_level, std::string_view)>;

// Replaces the sink for every later line; returns the previous one. An empty sink restores standard error.
log_sink set_log_sink(log_sink sink);
// Lines below this level are dropped (info by default, so debug lines are quiet; the headless runner keeps
// info lines quiet too).
void set_log_threshold(log_level level);
log_level log_threshold();

void log_debug(std::string_view line);
void log_info(std::string_view line);
void log_warning(std::string_view line);
void log_error(std::string_view line);

} // namespace engine
