/*
 * Turns a mask field's JSON or text into bits through parse_layer_mask; text first becomes a JSON
 * number or list of names, so both forms follow the same rules.
 */
#include "engine/scene/layer_mask_field.h"

#include <vector>

#include "engine/scene/content.h"
#include "engine/scene/physics_queries.h"
#include "engine/scene/scene.h"

namespace engine::detail {

const layer_table* layers_of(const component& c) {
    const content_library* content = c.world().content();
    return content ? &content->layers() : nullptr;
}

std::uint16_t layer_mask_from_json(const json& value, const layer_table* layers) {
    return parse_layer_mask(value, layers);
}

std::uint16_t layer_mask_from_text(std::string_view text, const layer_table* layers) {
    double n;
    // The number is tried first: "6" is read as bits, not as a name.
    if (parse_number(text, n)) return parse_layer_mask(json(n), layers);
    std::vector<std::string> names;
    codec<std::vector<std::string>>::from_text(text, names);
    return parse_layer_mask(json(names), layers);
}

} // namespace engine::detail
