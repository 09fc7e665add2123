/*
 * Builds and shows the one-time notice from the held file list, one name per line.
 */
#include "game/data/saveKeptAside.h"

#include "engine/text/format.h"
#include "game/local/localStr.h"
#include "game/ui/pop_message.h"

namespace kolva {

std::vector<std::filesystem::path> saveKeptAside::files_;

std::string saveKeptAside::text() {
    std::string names;
    for (const auto& file : files_) {
        if (!names.empty()) names += '\n';
        names += file.filename().string();
    }
    return engine::compose(localStr::getStr("msg_saveKeptAside"), {names});
}

bool saveKeptAside::show() {
    if (!pending() || !pop_message::instance) return false;
    pop_message::instance->open(text());
    // Cleared only after opening: text() reads the list, and an empty one ends pending().
    files_.clear();
    return true;
}

} // namespace kolva
