#pragma once
// The kolva command line: kolva [options] <command> [command options].
#include <stdexcept>
#include <string>
#include <vector>

#include "game/balance/balance_settings.h"
#include "game/check/check_settings.h"
#include "game/run/run_settings.h"
#include "game/run/save_settings.h"

namespace kolva::app {

enum class command { play, sim, shot, check_content, save, replay, balance, help };

// The command and what it is asked to do, in the settings of the code that does it.
struct options {
    command cmd = command::help;
    run_settings run;         // play, sim, shot, replay; the content folder, data folder, seed and
                              // verbosity every command reads
    save_settings save;       // save show, save set KEY VALUE
    check_settings check;     // check-content
    balance_settings balance; // balance
};

// A command line that does not parse; the message is one line for standard error.
class usage_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the arguments after the program name; throws usage_error.
options parse_options(const std::vector<std::string>& args);
// The --help text.
const char* usage_text();

} // namespace kolva::app
