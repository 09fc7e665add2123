#pragma once
// Where the game's saved values live: the run's two stores, attached before the game scene loads (tests
// attach temporary ones). Reading either while none is attached is a std::logic_error.
#include "engine/store/kv_store.h"
#include "engine/store/stores.h"

namespace kolva {

class storage {
public:
    // Uses these stores from now on; returns the previously attached ones (or null).
    static engine::stores* attach(engine::stores* stores);
    static void detach() { attach(nullptr); }
    static bool attached();

    // The data save file: progress, balances, saved records.
    static engine::kv_store& data();
    // The preferences: language, sound switches, ad timers.
    static engine::kv_store& prefs();
};

} // namespace kolva
