/*
 * Answers the purchases and restores asked of it with failure, at the next update.
 */
#include "game/services/offline_store.h"

namespace kolva {

void offline_store::update(double) {
    if (!events_) return;
    std::vector<std::string> failed;
    // Swapped out first, so a purchase asked for inside purchaseFailed waits for the next update
    // and does not disturb this loop.
    failed.swap(failed_);
    for (const std::string& p : failed) events_->purchaseFailed(p, false);
    if (restoreAsked_) {
        restoreAsked_ = false;
        events_->restoreFailed();
    }
}

} // namespace kolva
