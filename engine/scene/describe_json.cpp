/*
 * Turns described field values into their JSON content form and back. Reading checks the kind of
 * the JSON first and throws value_error when it does not fit; a few near misses, such as 1 for a
 * bool or two numbers for a vec3, are accepted and noted through note_lenient. The value templates
 * are only declared in describe.h, and the list of instantiations here gives them their
 * definitions. The functions in detail take plain tables and untyped pointers, so the templates in
 * describe.h can call them without the JSON library.
 */
#include "engine/scene/describe_json.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>

namespace engine {

namespace {
// Fills n floats starting at out, so a caller passes its first member and the others must follow
// it in memory in the same order as in the list.
void floats_from_json(const json& j, float* out, std::size_t n, const char* what) {
    if (!j.is_array() || j.size() != n) throw value_error(std::string("expected ") + what);
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) throw value_error(std::string("expected ") + what);
        out[i] = j[i].get<float>();
    }
}
} // namespace

template <class V> void json_read(const json& j, V& v) {
    if constexpr (std::is_same_v<V, bool>) {
        // Only the whole numbers 0 and 1 stand in for a bool; 2 and 1.0 are refused.
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1)) {
            v = j.get<long long>() == 1;
            note_lenient(std::string("the number ") + (v ? "1 read as true" : "0 read as false") +
                         ": write true or false");
        } else
            throw value_error("expected true or false");
    } else if constexpr (std::is_arithmetic_v<V>) {
        if (!j.is_number()) throw value_error("expected a " + codec<V>::type_name());
        // The check on the double lets 3.0 into an int but refuses 3.5, and refuses 300 for an
        // unsigned char.
        codec<V>::check(j.get<double>(), v);
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!j.is_string()) throw value_error("expected a string");
        v = j.get<std::string>();
    } else if constexpr (std::is_same_v<V, vec2>) {
        floats_from_json(j, &v.x, 2, "[x, y]");
    } else if constexpr (std::is_same_v<V, vec3>) {
        if (j.is_array() && j.size() == 2) {
            floats_from_json(j, &v.x, 2, "[x, y] or [x, y, z]");
            // Set explicitly, or the field would keep the z it had before the read.
            v.z = 0;
            note_lenient("two numbers read as [x, y, 0]: write [x, y, z]");
            return;
        }
        floats_from_json(j, &v.x, 3, "[x, y, z]");
    } else {
        static_assert(std::is_same_v<V, color>, "no JSON form for this type");
        if (j.is_string()) return codec<color>::from_text(j.get<std::string>(), v);
        if (j.is_array() && j.size() == 3) {
            floats_from_json(j, &v.r, 3, "[r, g, b] or [r, g, b, a]");
            v.a = 1;
            note_lenient("three components read as [r, g, b, 1]: write [r, g, b, a] or \"#RRGGBBAA\"");
            return;
        }
        floats_from_json(j, &v.r, 4, "\"#RRGGBBAA\" or [r, g, b, a]");
    }
}

template <class V> void json_write(const V& v, json& out) {
    if constexpr (std::is_same_v<V, vec2>) {
        out = json::array({v.x, v.y});
    } else if constexpr (std::is_same_v<V, vec3>) {
        out = json::array({v.x, v.y, v.z});
    } else if constexpr (std::is_same_v<V, color>) {
        // Rounds to the nearest step: 0.5 gives 127.5, then 128, written as 80.
        auto byte = [](float f) { return static_cast<int>(std::lround(clamp01(f) * 255.0f)); };
        // Exactly "#", eight digits and the terminator; this holds because each component stays
        // within 0 to 255, two digits.
        char buf[10];
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(v.r), byte(v.g), byte(v.b), byte(v.a));
        out = std::string(buf);
    } else {
        out = v;
    }
}

// A type missing from this list still compiles against the declarations but fails to link, unless
// it has specialisations of its own.
#define KOLVA_JSON_VALUE(V)                                                                                       \
    template void json_read<V>(const json&, V&);                                                                  \
    template void json_write<V>(const V&, json&);
KOLVA_JSON_VALUE(bool)
KOLVA_JSON_VALUE(int)
KOLVA_JSON_VALUE(unsigned)
KOLVA_JSON_VALUE(long)
KOLVA_JSON_VALUE(unsigned long)
KOLVA_JSON_VALUE(long long)
KOLVA_JSON_VALUE(unsigned long long)
KOLVA_JSON_VALUE(short)
KOLVA_JSON_VALUE(unsigned short)
KOLVA_JSON_VALUE(unsigned char)
KOLVA_JSON_VALUE(float)
KOLVA_JSON_VALUE(double)
KOLVA_JSON_VALUE(std::string)
KOLVA_JSON_VALUE(vec2)
KOLVA_JSON_VALUE(vec3)
KOLVA_JSON_VALUE(color)
#undef KOLVA_JSON_VALUE

namespace detail {

long long enum_from_json(const json& j, const enum_table& table, const std::string& choices) {
    if (j.is_string()) {
        const auto& text = j.get_ref<const std::string&>();
        // Names are tried before numbers, so a name made of digits is still found as a name.
        for (const auto& [name, v] : table)
            if (name == text) return v;
        double d;
        if (parse_number(text, d) && d > -1e15 && d < 1e15)
            return enum_value(static_cast<long long>(d), table, choices);
        throw value_error("unknown value \"" + text + "\", expected " + choices);
    }
    if (j.is_number_integer()) return enum_value(j.get<long long>(), table, choices);
    throw value_error("expected " + choices);
}

// When two names share a value, the first in the table is written. A value without a name becomes
// its digits as a string.
void enum_to_json(long long value, const enum_table& table, json& out) {
    for (const auto& [name, v] : table)
        if (v == value) {
            out = name;
            return;
        }
    out = std::to_string(value);
}

std::size_t json_list_size(const json& j, const std::string& what) {
    if (!j.is_array()) throw value_error("expected a " + what);
    return j.size();
}
// The index must be below the list's size: the const operator[] does not check it.
const json& json_element(const json& j, std::size_t i) { return j[i]; }
json& json_element(json& j, std::size_t i) { return j[i]; }
// The parentheses matter: braces would make a list of one element holding the number n.
void json_make_list(json& out, std::size_t n) { out = json::array_t(n); }

// The caller's write function knows the real type behind value and casts it back.
std::string json_text(const void* value, void (*write)(const void*, json&)) {
    json j;
    write(value, j);
    return j.dump();
}

void check_path_value(const json& j) {
    if (!j.is_string() && !j.is_null()) throw value_error("expected a path of an object in this template");
}

} // namespace detail

// Reference fields have no get, so they come out as null here.
json field_value(const field_desc& f, const void* self) {
    json out;
    if (f.get) f.get(self, out);
    return out;
}

json field_default(const field_desc& f) {
    json out;
    if (f.default_value) f.default_value(out);
    return out;
}

} // namespace engine
