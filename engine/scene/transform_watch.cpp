/*
 * Records the chain of links from an object up to its root, in the order compare() walks it.
 */
#include "engine/scene/transform_watch.h"

namespace engine {

void transform_watch::record(const game_object& o) {
    count_ = 0;
    for (const game_object* at = &o; at; at = at->parent()) {
        if (count_ == max_depth) {
            count_ = 0; // too deep to remember: every compare reads as a change
            return;
        }
        links_[count_++] = {at, bits_of(at->local_position), bits_of(at->local_scale), bits_of(at->local_euler.z)};
    }
}

// Rewrites only the links record() already holds, so the parents must be unchanged since; with
// nothing remembered it does nothing.
void transform_watch::record_place(const game_object& o) {
    const game_object* at = &o;
    for (int i = 0; i < count_; ++i, at = at->parent()) {
        links_[i].position = bits_of(at->local_position);
        links_[i].angle = bits_of(at->local_euler.z);
    }
}

} // namespace engine
