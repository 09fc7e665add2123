#pragma once
// The JSON side of member descriptions: field values as JSON, for code that reads or writes the content form
// itself (templates, tables, saves, fields described by hand). Classes that only describe themselves include
// describe.h alone.
#include <nlohmann/json.hpp>

#include "engine/scene/describe.h"

namespace engine {

// A value's content form.
template <class V> json json_value(const V& v) {
    json out;
    json_write(v, out);
    return out;
}
// The value of a described field of an object of its class (null when the field cannot be read).
json field_value(const field_desc& f, const void* self);
// The content form a new object's field starts with (null when it has none).
json field_default(const field_desc& f);
// A default for a field described by hand.
inline std::function<void(json&)> json_default(json value) {
    return [value = std::move(value)](json& out) { out = value; };
}

} // namespace engine
