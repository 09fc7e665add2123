#pragma once
// Values a bound text reads from a component by name besides its described fields: parameterless
// operations that return a value ("methods") and read-only properties. A class lists its readable members
// once; a lookup walks the class and then its bases, the way described fields are found.
//
//   bound_value::add(bound_value::kind::property, "scaleLv", &obj::scaleLv);
//   bound_value::read(component, bound_value::kind::property, "scaleLv");  // the level as a whole number
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/scene/describe.h"
#include "engine/text/format.h"

namespace engine {
class component;
}

namespace kolva {

class bound_value {
public:
    enum class kind { method, property };
    // Reads the value from an object of the class that registered it.
    using reader = std::function<engine::format_arg(const void* self)>;

    // A reader for class d; a later one of the same kind and name replaces it.
    static void add(const engine::class_desc& d, kind k, std::string name, reader r);
    // A const member function of T without parameters.
    template <class T, class R> static void add(kind k, std::string name, R (T::*fn)() const) {
        add(T::static_desc(), k, std::move(name),
            [fn](const void* self) { return as_arg((static_cast<const T*>(self)->*fn)()); });
    }

    // The value of the component's member of that kind and name, or nothing when its class and bases have
    // none. A reader that throws counts as no value.
    static std::optional<engine::format_arg> read(const engine::component& c, kind k, std::string_view name);
    // Whether class d or a base of it has a member of that kind and name to read.
    static bool has(const engine::class_desc& d, kind k, std::string_view name);
    // The value of the component's described field of that name, or nothing.
    static std::optional<engine::format_arg> readField(const engine::component& c, std::string_view name);
    // A field's content value as a format argument: numbers, texts and bools as themselves, anything else as
    // its JSON text.
    static engine::format_arg fromJson(const engine::json& j);
    // The same for a value the function writes as JSON.
    static engine::format_arg fromWritten(const void* value, void (*write)(const void*, engine::json&));

    template <class V> static engine::format_arg as_arg(const V& v) {
        if constexpr (engine::named_enum<V>)
            return engine::enum_name(v);
        else if constexpr (std::is_constructible_v<engine::format_arg, V>)
            return engine::format_arg(v);
        else
            return fromWritten(
                &v, [](const void* p, engine::json& out) { engine::json_write(*static_cast<const V*>(p), out); });
    }
};

} // namespace kolva
