#pragma once
// kolva save: the saved progress for testers and modders. `show` prints it as one JSON object (the balances,
// the arena step, every item's count and level as the game would read them, the equipped lists, the
// preferences) without writing anything; `set KEY VALUE` sets one saved value, checked as the game would
// need it (an unknown key or a value out of range is a usage error, exit status 2).
#include <string>

#include <nlohmann/json.hpp>

#include "app/options.h"

namespace kolva::app {

// A key or value that `save set` refuses; the message is one line for standard error.
class save_usage_error : public usage_error {
public:
    using usage_error::usage_error;
};

// The saved progress of the attached stores, with the definitions of the attached database.
nlohmann::ordered_json saved_progress();
// Sets one saved value of the attached stores; throws save_usage_error for a key it does not know or a value
// it refuses. Returns what now stands there, as text.
std::string set_saved_value(const std::string& key, const std::string& value);

int run_save(const options& o, const char* argv0);

} // namespace kolva::app
