#pragma once
// A component's field holding a collision mask: a layer name ("wall"), a list of layer names (["hero",
// "wall"], [] for none), or a number whose bits are the layers (read as always, and noted as a loose form).
// The names are those of the content's "settings/layers".
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/describe_json.h"

namespace engine {

class layer_table;

namespace detail {
// The layer names of the content the component's scene reads, or null without content.
const layer_table* layers_of(const component& c);
std::uint16_t layer_mask_from_json(const json& value, const layer_table* layers);
// The text form: a number, or names separated by commas.
std::uint16_t layer_mask_from_text(std::string_view text, const layer_table* layers);
} // namespace detail

// The field `name` of T (a component or a class derived from one) over `member`, `fallback` for a new object.
template <class T>
field_desc layer_mask_field(std::string name, std::uint16_t T::*member, std::uint16_t fallback) {
    field_desc f;
    f.name = std::move(name);
    f.type_name = "layer mask (a number, a layer name or a list of layer names)";
    f.default_value = json_default(fallback);
    f.set = [member](void* self, const json& j) {
        T* t = static_cast<T*>(self);
        t->*member = detail::layer_mask_from_json(j, detail::layers_of(*t));
    };
    f.set_text = [member](void* self, std::string_view text) {
        T* t = static_cast<T*>(self);
        t->*member = detail::layer_mask_from_text(text, detail::layers_of(*t));
    };
    f.get = [member](const void* self, json& out) { out = static_cast<const T*>(self)->*member; };
    return f;
}

} // namespace engine
