// kolva: the game in a window, headless, as a shot, or as a content check.
#include <iostream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    kolva::app::options o;
    try {
        o = kolva::app::parse_options(args);
    } catch (const kolva::app::usage_error& e) {
        std::cerr << "kolva: " << e.what() << "\n\n" << kolva::app::usage_text();
        return 2;
    }
    return kolva::app::run_command(o, argv[0]);
}
