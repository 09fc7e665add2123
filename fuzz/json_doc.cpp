// Any bytes as a template file: a content error or a document, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/content_error.h"
#include "engine/scene/content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto doc = engine::parse_json_doc(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
        for (const auto& [pointer, line] : doc.lines) (void)doc.line_of(pointer + "/x");
    } catch (const engine::content_error&) {
    }
    return 0;
}
