#pragma once
// kolva balance: many careers played at once, each in a child process of this program (the game keeps its
// state in globals, one game a process), gathered into the balance report.
#include "app/options.h"

namespace kolva::app {

// The parent (o.career < 0): plays o.runs careers on o.jobs children, shows the progress on standard error,
// prints the report's table and writes its files into o.out. A child (o.career = K): plays career K and
// prints "p SECONDS" lines while it plays, then "r RECORD" (one line of JSON), or "e REASON" when it fails.
int run_balance(const options& o, const char* argv0);

} // namespace kolva::app
