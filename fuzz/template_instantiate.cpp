// Any bytes as a template, instantiated against the shipped content (so it may place the shipped templates
// inside itself): an object tree, or a content error naming the file and a line inside it; never a crash,
// another kind of failure, or a tree that costs gigabytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/scene/content.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/game_classes.h"

namespace {
const engine::content_library* shipped = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::set_log_sink([](engine::log_level, std::string_view) {});
    kolva::register_game_classes();
    static const engine::content_library content(KOLVA_CONTENT);
    shipped = &content;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    try {
        const engine::json_doc doc = engine::parse_json_doc(std::string(text), "fuzz.json");
        engine::scene scene(shipped);
        // Built under an inactive holder, as the content check does: every field is read, no component wakes.
        engine::game_object& holder = scene.create("holder");
        holder.set_active(false);
        scene.instantiate_node(doc, "", &holder);
    } catch (const engine::content_error& e) {
        if (e.line() < 0) std::abort();
        if (e.file() == "fuzz.json" && e.line() > lines) std::abort();
    }
    return 0;
}
