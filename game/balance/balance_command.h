#pragma once
// kolva balance: many careers played at once, each in a child process of this program (the game keeps its
// state in globals, one game a process), gathered into the balance report.
#include "game/balance/balance_settings.h"
#include "game/run/run_settings.h"

namespace kolva {

// The parent (b.career < 0): plays b.runs careers on b.jobs children, shows the progress on standard error,
// prints the report's table and writes its files into b.out. A child (b.career = K): plays career K and
// prints "p SECONDS" lines while it plays, then "r RECORD" (one line of JSON), or "e REASON" when it fails.
// o gives the content folder, the report's seed (1 when none) and the verbosity.
int run_balance(const run_settings& o, const balance_settings& b, const char* argv0);

} // namespace kolva
