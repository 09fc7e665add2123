/*
 * Keeps labels in a list ordered by last use, with a hash index from key to list position. find
 * and insert move the entry they touch to the front, and insert evicts from the back. Splicing
 * relinks list nodes without moving them, so the iterators in the index stay valid.
 */
#include "engine/render/label_cache.h"

#include <SDL.h>

#include <functional>

namespace engine {

std::size_t label_cache::key_hash::operator()(const label_key& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    h ^= std::hash<int>{}(k.pixel_size) + 0x9e3779b9 + (h << 6) + (h >> 2);
    h ^= std::hash<int>{}(static_cast<int>(k.han_face)) + 0x9e3779b9 + (h << 6) + (h >> 2);
    return h;
}

// Pointers are cleared as they are freed, so destroying the same label twice does no harm.
void label_cache::destroy(label& l) {
    if (l.texture) SDL_DestroyTexture(l.texture);
    if (l.texels) SDL_FreeSurface(l.texels);
    l.texture = nullptr;
    l.texels = nullptr;
    if (l.outlined.texels) SDL_FreeSurface(l.outlined.texels);
    l.outlined = {};
    for (label::tinted_copy& c : l.tinted) {
        if (c.texture) SDL_DestroyTexture(c.texture);
        c = {};
    }
}

label* label_cache::find(const label_key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, it->second);
    return &it->second->second;
}

label& label_cache::insert(label_key key, label value) {
    if (auto it = index_.find(key); it != index_.end()) {
        destroy(it->second->second);
        it->second->second = value;
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->second;
    }
    // The constructor keeps capacity_ at 1 or more, so back() exists whenever this loop runs.
    while (entries_.size() >= capacity_) {
        entry& last = entries_.back();
        destroy(last.second);
        // The key lives in the list entry, so the index is cleaned before the entry is popped.
        index_.erase(last.first);
        entries_.pop_back();
    }
    entries_.emplace_front(std::move(key), value);
    // The key is read back from the new entry because the parameter has been moved from.
    index_.emplace(entries_.front().first, entries_.begin());
    return entries_.front().second;
}

void label_cache::clear() {
    for (entry& e : entries_) destroy(e.second);
    entries_.clear();
    index_.clear();
}

} // namespace engine
