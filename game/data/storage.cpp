/*
 * Holds a borrowed pointer to the run's stores and hands out references into them, so they must
 * outlive their use here.
 */
#include "game/data/storage.h"

#include <stdexcept>

namespace kolva {

namespace {
engine::stores* g_stores = nullptr;

engine::stores& attached_stores() {
    if (!g_stores) throw std::logic_error("saved values are read before the stores are attached");
    return *g_stores;
}
} // namespace

// Returning the old pointer lets a caller put it back afterwards.
engine::stores* storage::attach(engine::stores* stores) {
    engine::stores* previous = g_stores;
    g_stores = stores;
    return previous;
}

bool storage::attached() { return g_stores != nullptr; }

engine::kv_store& storage::data() { return attached_stores().data; }

engine::kv_store& storage::prefs() { return attached_stores().preferences; }

} // namespace kolva
