// Any bytes as a definition table: records, or a content error naming the file and a line inside it, never
// a crash or another kind of failure.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "game/data/equip.h"
#include "game/data/xmlUtil.h"
#include "game/game_classes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::set_log_sink([](engine::log_level, std::string_view) {});
    kolva::register_data_classes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        for (const auto& record : kolva::xmlUtil::LoadXMLText(text, "data/fuzz.xml")) {
            if (auto e = record.as<kolva::equip>()) {
                e->check();
                (void)e->needCount();
                (void)e->icon();
            }
        }
    } catch (const engine::content_error& e) {
        if (e.file() != "data/fuzz.xml" || e.line() < 0) std::abort();
        const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        if (e.line() > lines) std::abort();
    }
    return 0;
}
