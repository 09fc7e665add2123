#include "game/data/saveFailure.h"

#include "engine/core/log.h"
#include "game/local/localStr.h"
#include "game/ui/pop_message.h"

namespace kolva {

std::string saveFailure::reason_;

void saveFailure::report(const engine::store_write_error& e) {
    if (happened()) return; // the store has logged this one; the player was told at the first
    reason_ = e.disk_full() ? std::string("the disk is full (") + e.what() + ")" : e.what();
    engine::log_error("progress cannot be saved: " + reason_);
    if (pop_message::instance)
        pop_message::instance->open(localStr::getStr(e.disk_full() ? "msg_saveDiskFull" : "msg_saveFail"));
}

} // namespace kolva
