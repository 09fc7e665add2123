#pragma once
// Member descriptions: each component or record class describes itself once, beside its declaration — its
// type name, its configurable fields (name, type, default) and its operations callable by name (none or one
// argument). The one description serves templates, the data tables, calls by name, button bindings and bound
// texts.
//
//   // unit.h
//   class unit : public obj { KOLVA_COMPONENT(unit) ... };
//   // unit.cpp
//   const engine::class_desc& unit::static_desc() {
//       static const auto d = engine::describe<unit>("unit").base<obj>()
//           .field("hp", &unit::hp).op("use", &unit::use).done();
//       return d;
//   }
//
// Fields read from and write to JSON through json_read and json_write, declared here and defined in
// engine/scene/describe_json.h, so a class can describe itself without the JSON library; code that reads or
// writes the JSON values themselves includes describe_json.h.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/diagnostics.h"
#include "engine/core/math.h"
#include "engine/scene/calls.h"

namespace engine {

using json = nlohmann::json;
class component;
class game_object;

// A value that does not fit its field; the message says what was expected.
class value_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- enumerations: names found by argument-dependent lookup of enum_names(E) ----

template <class E> using enum_entries = std::vector<std::pair<std::string, E>>;

// Inside a class, after a nested enumeration:  KOLVA_ENUM_NAMES(en_type, {"phy", en_type::phy}, ...)
#define KOLVA_ENUM_NAMES(E, ...)                                                                                  \
    friend const ::engine::enum_entries<E>& enum_names(E) {                                                       \
        static const ::engine::enum_entries<E> entries{__VA_ARGS__};                                              \
        return entries;                                                                                           \
    }
// At namespace scope, beside an enumeration of that namespace.
#define KOLVA_NAMESPACE_ENUM_NAMES(E, ...)                                                                        \
    inline const ::engine::enum_entries<E>& enum_names(E) {                                                       \
        static const ::engine::enum_entries<E> entries{__VA_ARGS__};                                              \
        return entries;                                                                                           \
    }

template <class E>
concept named_enum = std::is_enum_v<E> && requires(E e) {
    enum_names(e);
};

template <named_enum E> const enum_entries<E>& names_of() { return enum_names(E{}); }
template <named_enum E> std::string enum_name(E value) {
    for (const auto& [name, v] : names_of<E>())
        if (v == value) return name;
    return std::to_string(static_cast<long long>(value));
}
// "one of phy, fire, water, air"
template <named_enum E> std::string enum_choices() {
    std::string s = "one of ";
    bool first = true;
    for (const auto& [name, v] : names_of<E>()) {
        (void)v;
        s += (first ? "" : ", ") + name;
        first = false;
    }
    return s;
}
template <named_enum E> bool parse_enum(std::string_view text, E& out) {
    for (const auto& [name, v] : names_of<E>())
        if (name == text) {
            out = v;
            return true;
        }
    return false;
}

// ---- value codecs: how a field type reads from a text (a table's cell) ----

// Parses a whole or decimal number independent of the machine's locale; false unless all of text is used.
bool parse_number(std::string_view text, double& out);

template <class V, class Enable = void> struct codec;

template <> struct codec<bool> {
    static std::string type_name() { return "bool"; }
    static void from_text(std::string_view t, bool& v);
};
template <> struct codec<std::string> {
    static std::string type_name() { return "string"; }
    static void from_text(std::string_view t, std::string& v) { v.assign(t); }
};
template <class V> struct codec<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
    static std::string type_name() { return std::is_integral_v<V> ? "whole number" : "number"; }
    static void check(double d, V& v) {
        if constexpr (std::is_integral_v<V>) {
            if (d != std::floor(d) || d < static_cast<double>(std::numeric_limits<V>::min()) ||
                d > static_cast<double>(std::numeric_limits<V>::max()))
                throw value_error("expected a whole number");
        }
        v = static_cast<V>(d);
    }
    static void from_text(std::string_view t, V& v) {
        double d;
        if (!parse_number(t, d))
            throw value_error("expected a " + type_name() + ", got \"" + std::string(t) + "\"");
        check(d, v);
    }
};

namespace detail {
// An enumeration's names with their values as whole numbers, so one function reads any enumeration.
using enum_table = std::vector<std::pair<std::string, long long>>;
template <named_enum E> const enum_table& enum_table_of() {
    static const enum_table table = [] {
        enum_table t;
        for (const auto& [name, v] : names_of<E>()) t.emplace_back(name, static_cast<long long>(v));
        return t;
    }();
    return table;
}
// The enumerator of that value, noted as a lenient reading (a number where a name belongs); throws value_error
// (expected choices) when there is none.
long long enum_value(long long n, const enum_table& table, const std::string& choices);
} // namespace detail

template <named_enum E> struct codec<E> {
    static std::string type_name() { return "enumeration (" + enum_choices<E>() + ")"; }
    static void from_text(std::string_view t, E& v) {
        if (parse_enum(t, v)) return;
        double d;
        // A number far outside any enumerator's is no value of it (and would not convert to an integer).
        if (parse_number(t, d) && d > -1e15 && d < 1e15) {
            v = static_cast<E>(
                detail::enum_value(static_cast<long long>(d), detail::enum_table_of<E>(), enum_choices<E>()));
            return;
        }
        throw value_error("unknown value \"" + std::string(t) + "\", expected " + enum_choices<E>());
    }
};
template <> struct codec<vec2> {
    static std::string type_name() { return "[x, y]"; }
    static void from_text(std::string_view t, vec2& v);
};
template <> struct codec<vec3> {
    static std::string type_name() { return "[x, y, z]"; }
    static void from_text(std::string_view t, vec3& v);
};
// A colour is "#RRGGBB" or "#RRGGBBAA" or [r, g, b(, a)] with components in [0, 1].
template <> struct codec<color> {
    static std::string type_name() { return "colour (\"#RRGGBBAA\")"; }
    static void from_text(std::string_view t, color& v);
};
template <class V> struct codec<std::vector<V>> {
    static std::string type_name() { return "list of " + codec<V>::type_name(); }
    // Text lists are comma separated.
    static void from_text(std::string_view t, std::vector<V>& v) {
        std::vector<V> out;
        while (!t.empty()) {
            auto comma = t.find(',');
            auto part = t.substr(0, comma);
            while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
            while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
            out.emplace_back();
            codec<V>::from_text(part, out.back());
            if (comma == std::string_view::npos) break;
            t.remove_prefix(comma + 1);
        }
        v = std::move(out);
    }
};

template <class V>
concept has_codec = requires {
    codec<V>::type_name();
};

// ---- JSON values: the content form of a field type ----
// Defined in describe_json.cpp for bool, numbers, strings, vec2, vec3 and color; a class with a codec of its
// own declares its specialisations beside that codec and defines them in its source. Enumerations and lists
// are read here, element by element. A value that does not fit is a value_error.

template <class V> void json_read(const json& j, V& v);
template <class V> void json_write(const V& v, json& out);

namespace detail {
long long enum_from_json(const json& j, const enum_table& table, const std::string& choices);
void enum_to_json(long long value, const enum_table& table, json& out);
// The number of elements of a JSON list; throws value_error ("expected a " + what) for anything else.
std::size_t json_list_size(const json& j, const std::string& what);
const json& json_element(const json& j, std::size_t i);
// Makes out a list of n nulls.
void json_make_list(json& out, std::size_t n);
json& json_element(json& j, std::size_t i);
std::string json_text(const void* value, void (*write)(const void*, json&));
// A reference field's content: a path (a string) or null; throws value_error for anything else.
void check_path_value(const json& j);
} // namespace detail

template <named_enum E> void json_read(const json& j, E& v) {
    // Spelled once per enumeration, not for every value read (templates read thousands a minute).
    static const std::string choices = enum_choices<E>();
    v = static_cast<E>(detail::enum_from_json(j, detail::enum_table_of<E>(), choices));
}
template <named_enum E> void json_write(const E& v, json& out) {
    detail::enum_to_json(static_cast<long long>(v), detail::enum_table_of<E>(), out);
}
template <class V> void json_read(const json& j, std::vector<V>& v) {
    std::vector<V> out(detail::json_list_size(j, codec<std::vector<V>>::type_name()));
    for (std::size_t i = 0; i < out.size(); ++i) {
        try {
            json_read(detail::json_element(j, i), out[i]);
        } catch (const value_error& e) {
            throw value_error("element " + std::to_string(i) + ": " + e.what());
        }
    }
    v = std::move(out);
}
template <class V> void json_write(const std::vector<V>& v, json& out) {
    detail::json_make_list(out, v.size());
    for (std::size_t i = 0; i < v.size(); ++i) json_write(v[i], detail::json_element(out, i));
}
// A value as JSON text ("[1.5,2]"), for messages and displays.
template <class V> std::string json_text(const V& v) {
    return detail::json_text(&v, [](const void* p, json& out) { json_write(*static_cast<const V*>(p), out); });
}

// ---- the description ----

struct field_desc {
    std::string name;
    std::string type_name;
    std::function<void(json& out)> default_value;                    // writes the default of a new object
    std::function<void(void* self, const json& value)> set;          // throws value_error
    std::function<void(void* self, std::string_view text)> set_text; // throws value_error
    std::function<void(const void* self, json& out)> get;
    // Reads a content value once into an assignment that any number of objects can take (a template built
    // again and again): the same value, checks and lenient note as set, without the JSON each time. Empty
    // for fields described by hand, whose set may depend on the object; those are set from the JSON. The
    // returned assignment is empty when there is nothing to assign (a reference's path). Throws value_error.
    std::function<std::function<void(void* self)>(const json& value)> convert;
    // Fields that name another object of the same template by its path from the template's root
    // ("weapon/hitbox", "" for the root itself); set once the whole tree exists.
    std::function<void(void* self, game_object* target)> set_reference;
    bool is_reference() const { return static_cast<bool>(set_reference); }
};

struct op_desc {
    std::string name;
    arg_kind arg = arg_kind::none;
    std::function<void(void* self, const call_arg& arg)> call;
};

class class_desc {
public:
    std::string name;
    const class_desc* base = nullptr;
    void* (*to_base)(void*) = nullptr;                        // a pointer to this class as a pointer to its base
    void* (*from_component)(component*) = nullptr;            // components only
    std::unique_ptr<component> (*make_component)() = nullptr; // components that templates may create
    std::vector<field_desc> fields;
    std::vector<op_desc> ops;

    bool is_a(const class_desc& other) const {
        for (const class_desc* d = this; d; d = d->base)
            if (d == &other) return true;
        return false;
    }
    // The field by name, in this class or a base; `self` is moved to the class that declares it.
    const field_desc* find_field(std::string_view field, void** self = nullptr) const;
    const op_desc* find_op(std::string_view op, void** self = nullptr) const;
    // Every field, base classes first, in declaration order.
    std::vector<const field_desc*> all_fields() const;
    // Calls the operation if this class has it; false when it does not. A mismatched argument is converted
    // when it can be (a whole number for a number, a whole float for a whole number); one that cannot be, or
    // a missing one, is a value_error and the operation is not called.
    bool invoke(void* self, std::string_view op, const call_arg& arg) const;
};

// The registry of classes that content may name (templates' component types, the tables' record classes).
// Adding the same description again is harmless; another description under a name already taken is an
// assert failure, and the first one stays.
class class_registry {
public:
    static void add(const class_desc& d);
    static const class_desc* find(std::string_view name);
    // The same for a class code looks up to call or reach: a name no class has is a call failure.
    static const class_desc* lookup(std::string_view name,
                                    const caller& from = caller(engine::source_place::current()));
    static std::vector<std::string> names();
    // Whether any registered class, or a base of one, describes an operation of that name.
    static bool describes_op(std::string_view op);
    // Whether any registered class, or a base of one, describes a field of that name.
    static bool describes_field(std::string_view field);
};

namespace detail {
// Whether a copy of a value is a value of its own: a field of a shared pointer must get an object of its own
// each time it is read, so such fields are not converted once for many objects.
template <class V>
constexpr bool copies_as_value = (std::is_default_constructible_v<V> && std::is_copy_assignable_v<V>);
template <class V> constexpr bool copies_as_value<std::shared_ptr<V>> = false;
template <class V> constexpr bool copies_as_value<std::vector<V>> = copies_as_value<V>;
template <class T> void* from_component_cast(component* c) { return static_cast<T*>(c); }
template <class T> std::unique_ptr<component> make_component() { return std::make_unique<T>(); }
template <class T, class B> void* upcast(void* p) { return static_cast<B*>(static_cast<T*>(p)); }
template <class A> struct arg_traits;
template <> struct arg_traits<int> { static constexpr arg_kind kind = arg_kind::whole; };
template <> struct arg_traits<float> { static constexpr arg_kind kind = arg_kind::number; };
template <> struct arg_traits<std::string> { static constexpr arg_kind kind = arg_kind::text; };
// The argument converted to A; false when it cannot be (a text that is no number, a number that is not
// whole or out of range for a whole number, a float for a text).
template <class A> bool convert_arg(const call_arg& in, A& out);
template <> bool convert_arg<int>(const call_arg& in, int& out);
template <> bool convert_arg<float>(const call_arg& in, float& out);
template <> bool convert_arg<std::string>(const call_arg& in, std::string& out);
} // namespace detail

template <class T> class describe {
public:
    explicit describe(std::string name) {
        d_.name = std::move(name);
        if constexpr (std::is_base_of_v<component, T>) {
            d_.from_component = &detail::from_component_cast<T>;
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                d_.make_component = &detail::make_component<T>;
        }
    }
    template <class B> describe& base() {
        static_assert(std::is_base_of_v<B, T>);
        d_.base = &B::static_desc();
        d_.to_base = &detail::upcast<T, B>;
        return *this;
    }
    template <has_codec V> describe& field(std::string name, V T::*member) {
        field_desc f;
        f.name = std::move(name);
        f.type_name = codec<V>::type_name();
        f.set = [member](void* self, const json& j) { json_read(j, static_cast<T*>(self)->*member); };
        if constexpr (detail::copies_as_value<V>) {
            f.convert = [member](const json& j) -> std::function<void(void*)> {
                V value{};
                json_read(j, value);
                return [member, value = std::move(value)](void* self) { static_cast<T*>(self)->*member = value; };
            };
        }
        f.set_text = [member](void* self, std::string_view t) {
            codec<V>::from_text(t, static_cast<T*>(self)->*member);
        };
        f.get = [member](const void* self, json& out) { json_write(static_cast<const T*>(self)->*member, out); };
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            const T proto{};
            f.default_value = [value = proto.*member](json& out) { json_write(value, out); };
        }
        d_.fields.push_back(std::move(f));
        return *this;
    }
    // A field naming another object of the template by path: an object_ref, or a ref<C> to a component C
    // on that object. The content holds the path as a string.
    template <class R> describe& reference(std::string name, R T::*member) {
        field_desc f;
        f.name = std::move(name);
        f.type_name = "path of an object in this template";
        f.set = [](void*, const json& j) { detail::check_path_value(j); };
        f.convert = [](const json& j) -> std::function<void(void*)> {
            detail::check_path_value(j);
            return {};
        };
        f.set_reference = [member](void* self, game_object* target) {
            assign_reference(static_cast<T*>(self)->*member, target);
        };
        d_.fields.push_back(std::move(f));
        return *this;
    }
    // A field described by hand (references to other objects, nested records, computed setters).
    describe& field(field_desc f) {
        d_.fields.push_back(std::move(f));
        return *this;
    }
    describe& op(std::string name, void (T::*fn)()) {
        d_.ops.push_back({std::move(name), arg_kind::none,
                          [fn](void* self, const call_arg&) { (static_cast<T*>(self)->*fn)(); }});
        return *this;
    }
    template <class A> describe& op(std::string name, void (T::*fn)(A)) {
        using arg_t = std::remove_cvref_t<A>;
        d_.ops.push_back({std::move(name), detail::arg_traits<arg_t>::kind, [fn](void* self, const call_arg& a) {
                              arg_t v{};
                              if (!detail::convert_arg(a, v))
                                  throw value_error("the argument " + describe_arg(a) + " is not " +
                                                    std::string(arg_kind_name(detail::arg_traits<arg_t>::kind)));
                              (static_cast<T*>(self)->*fn)(v);
                          }});
        return *this;
    }
    class_desc done() { return std::move(d_); }

private:
    class_desc d_;
};

// Inside a component class: declares its description.
#define KOLVA_COMPONENT(T)                                                                                        \
public:                                                                                                           \
    static const ::engine::class_desc& static_desc();                                                             \
    /* Kept after the first call: static_desc() sets up a whole frame for its first time on every call. */        \
    const ::engine::class_desc& desc() const override {                                                           \
        static const ::engine::class_desc& kept = static_desc();                                                  \
        return kept;                                                                                              \
    }                                                                                                             \
    unsigned frame_callbacks() const override {                                                                   \
        return ::engine::frame_callbacks_of(&T::on_fixed_update, &T::on_update, &T::on_late_update);              \
    }                                                                                                             \
                                                                                                                  \
private:
// Inside a plain record class (a table row, a stat block): declares its description.
#define KOLVA_RECORD(T)                                                                                           \
public:                                                                                                           \
    static const ::engine::class_desc& static_desc();                                                             \
                                                                                                                  \
private:

} // namespace engine
