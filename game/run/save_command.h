#pragma once
// kolva save: the saved progress for testers and modders. `show` prints it as one JSON object (the balances,
// the arena step, every item's count and level as the game would read them, the equipped lists, the
// preferences) without writing anything; `set KEY VALUE` sets one saved value, checked as the game would
// need it (an unknown key or a value out of range is a usage error, exit status 2).
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "game/run/run_settings.h"
#include "game/run/save_settings.h"

namespace kolva {

// A key or value that `save set` refuses; the message is one line for standard error.
class save_usage_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The saved progress of the attached stores, with the definitions of the attached database.
nlohmann::ordered_json saved_progress();
// Sets one saved value of the attached stores; throws save_usage_error for a key it does not know or a value
// it refuses. Returns what now stands there, as text.
std::string set_saved_value(const std::string& key, const std::string& value);

// o gives the content and data folders.
int run_save(const run_settings& o, const save_settings& what, const char* argv0);

} // namespace kolva
