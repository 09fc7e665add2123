#pragma once
// What `kolva save` is asked to do with the saved progress.
#include <string>

namespace kolva {

struct save_settings {
    std::string action;     // "show" or "set"
    std::string key, value; // set KEY VALUE
};

} // namespace kolva
