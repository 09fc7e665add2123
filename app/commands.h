#pragma once
// The kolva subcommands, each called with the settings the command line filled.
#include "app/options.h"

namespace kolva::app {

// Runs the command the options name and returns the process's exit status, turning content errors and other
// failures into exit status 1 (a one-line reason on standard error).
int run_command(const options& o, const char* argv0);

} // namespace kolva::app
