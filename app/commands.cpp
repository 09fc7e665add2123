/*
 * Sends the filled options to the one runner their command selects, and that runner's return value
 * becomes the exit status. A std::exception thrown by a runner ends here as a message on standard
 * error, so it does not reach main, which has no handler around this call.
 */
#include "app/commands.h"

#include <iostream>

#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "game/balance/balance_command.h"
#include "game/check/check_command.h"
#include "game/run/run_commands.h"
#include "game/run/save_command.h"

namespace kolva::app {

int run_command(const options& o, const char* argv0) {
    try {
        switch (o.cmd) {
        case command::play:
            return run_play(o.run, argv0);
        case command::sim:
            return run_sim(o.run, argv0);
        case command::shot:
            return run_shot(o.run, argv0);
        case command::check_content:
            return run_check_content(o.run, o.check, argv0);
        case command::save:
            return run_save(o.run, o.save, argv0);
        case command::replay:
            return run_replay(o.run, argv0);
        case command::balance:
            return run_balance(o.run, o.balance, argv0);
        case command::help:
            std::cout << usage_text();
            return 0;
        }
    } catch (const engine::content_error& e) {
        std::cerr << e.what() << "\n";
    } catch (const std::exception& e) {
        std::cerr << "kolva: " << engine::printable(e.what()) << "\n";
    }
    // Both handlers fall through to this line, while each case above returns by itself.
    return 1;
}

} // namespace kolva::app
