#pragma once
// What the game does when the save file does not take a write (a full disk, a file gone read-only): the
// action that wrote does not happen (whoever made it writes first and shows the change after), the player is
// told once on screen, and the reason is kept so that a headless run stops on it with exit status 1.
#include <string>
#include <utility>

#include "engine/store/store_error.h"

namespace kolva {

class saveFailure {
public:
    // Runs action; a failed write inside it is reported and stops it there. True when it ran to the end.
    template <class F> static bool guard(F&& action) {
        try {
            std::forward<F>(action)();
            return true;
        } catch (const engine::store_write_error& e) {
            report(e);
            return false;
        }
    }
    // Logs the failure; the first of a run opens the message pop-up ("msg_saveDiskFull" for a full disk,
    // "msg_saveFailed" otherwise).
    static void report(const engine::store_write_error& e);
    // Whether a write failed in this run, and the first failure's reason.
    static bool happened() { return !reason_.empty(); }
    static const std::string& reason() { return reason_; }
    // A new run: nothing failed yet.
    static void clear() { reason_.clear(); }

private:
    static std::string reason_;
};

} // namespace kolva
