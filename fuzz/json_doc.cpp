// Any bytes as a template file: a content error or a document, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/content_error.h"
#include "engine/scene/content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto doc = engine::parse_json_doc(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
        // Every pointer of the document has a line; walking is bounded by the nesting limit.
        std::vector<std::pair<const nlohmann::json*, std::string>> todo{{&doc.root, ""}};
        while (!todo.empty()) {
            auto [node, pointer] = todo.back();
            todo.pop_back();
            (void)doc.line_of(pointer + "/x");
            if (node->is_object())
                for (const auto& [k, v] : node->items()) todo.emplace_back(&v, pointer + "/" + k);
            else if (node->is_array())
                for (std::size_t i = 0; i < node->size(); ++i)
                    todo.emplace_back(&(*node)[i], pointer + "/" + std::to_string(i));
        }
    } catch (const engine::content_error&) {
    }
    return 0;
}
