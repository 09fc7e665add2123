#pragma once
// kolva check-content: every content file loaded and checked, each problem printed as file:line: message on
// standard error, and with the layout check every screen laid out in every language as well.
#include "game/check/check_settings.h"
#include "game/run/run_settings.h"

namespace kolva {

// o gives the content folder (and, for the layout check, the seed and the verbosity). Returns 0 when the
// content is sound, 1 otherwise.
int run_check_content(const run_settings& o, const check_settings& what, const char* argv0);

} // namespace kolva
