#pragma once
// The kolva subcommands. Each returns the process's exit status; failures print one line on standard error.
#include "app/options.h"

namespace kolva::app {

int run_play(const options& o, const char* argv0);
int run_sim(const options& o, const char* argv0);
int run_shot(const options& o, const char* argv0);
int run_check_content(const options& o, const char* argv0);

// Runs the command the options name, turning content errors and other failures into exit status 1.
int run_command(const options& o, const char* argv0);

} // namespace kolva::app
