/*
 * Converts text and call arguments to typed values, and finds fields and operations by name along
 * a chain of class descriptions. Input in an unexpected but clear form is accepted with
 * note_lenient; the rest throws value_error or, in convert_arg and parse_number, returns false.
 * invoke relies on find_op, which also shifts the object pointer to the class that declares the
 * operation. The registry keeps pointers to descriptions, so these must outlive it, and the set of
 * member names derived from it is rebuilt on demand after an add.
 */
#include "engine/scene/describe.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <map>
#include <set>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/scene/component.h"

namespace engine {

bool parse_number(std::string_view text, double& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    // from_chars takes a minus sign but no plus, so the plus is removed here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    // from_chars does not read the C locale: "1.5" is one and a half on every machine.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end check refuses "12px" and isfinite refuses "inf" and "nan", which from_chars accepts.
    // out may already hold a value when the result is false, so read it only on true.
    return ec == std::errc{} && end == text.data() + text.size() && std::isfinite(out);
}

void codec<bool>::from_text(std::string_view t, bool& v) {
    if (t == "true" || t == "True")
        v = true;
    else if (t == "false" || t == "False")
        v = false;
    else if (t == "1" || t == "0") {
        // Compares text, not a number, so "1.0" or "01" falls to the error below.
        v = t == "1";
        note_lenient(std::string("the number ") + (v ? "1 read as true" : "0 read as false") +
                     ": write true or false");
    } else
        throw value_error("expected true or false, got \"" + std::string(t) + "\"");
}

namespace {
// Writes n adjacent floats from out on, so a caller passing the first member needs the others to
// follow it in order. The count is checked before the copy, which leaves the target untouched on
// an error.
void floats_from_text(std::string_view t, float* out, std::size_t n, const char* what) {
    std::vector<float> v;
    codec<std::vector<float>>::from_text(t, v);
    if (v.size() != n) throw value_error(std::string("expected ") + what);
    std::copy(v.begin(), v.end(), out);
}
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

void codec<vec2>::from_text(std::string_view t, vec2& v) { floats_from_text(t, &v.x, 2, "x, y"); }
void codec<vec3>::from_text(std::string_view t, vec3& v) { floats_from_text(t, &v.x, 3, "x, y, z"); }

void codec<color>::from_text(std::string_view t, color& v) {
    if (t.size() != 7 && t.size() != 9) throw value_error("expected \"#RRGGBB\" or \"#RRGGBBAA\"");
    if (t[0] != '#') throw value_error("expected \"#RRGGBB\" or \"#RRGGBBAA\"");
    float c[4] = {1, 1, 1, 1};
    // Seven characters give three rounds and leave alpha at 1; nine give four. "#FF8000" becomes
    // 1, 128/255 (about 0.5), 0, 1.
    for (std::size_t i = 0; i * 2 + 1 < t.size(); ++i) {
        int hi = hex_digit(t[1 + i * 2]), lo = hex_digit(t[2 + i * 2]);
        if (hi < 0 || lo < 0) throw value_error("expected hexadecimal digits in \"" + std::string(t) + "\"");
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Assigned only after every digit has passed, so a bad text leaves the old colour in place.
    v = {c[0], c[1], c[2], c[3]};
}

namespace detail {
long long enum_value(long long n, const enum_table& table, const std::string& choices) {
    // When several names share a value, the first in the table is the one the note suggests.
    for (const auto& [name, v] : table)
        if (v == n) {
            note_lenient("the number " + std::to_string(n) + " read as the enumeration's \"" + name +
                         "\": write its name");
            return v;
        }
    throw value_error("expected " + choices);
}

namespace {
// The range is tested before the cast, because converting a double that does not fit an int is
// undefined. 2.0 passes; 2.5 and 3e9 do not, and out is left alone.
bool whole_from(double d, int& out) {
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(d);
    return true;
}
} // namespace

template <> bool convert_arg<int>(const call_arg& in, int& out) {
    if (auto* i = std::get_if<int>(&in)) return out = *i, true;
    if (auto* f = std::get_if<float>(&in)) {
        // A float widens to double without loss, so the test sees the exact value passed.
        if (!whole_from(*f, out)) return false;
        note_lenient("the argument " + describe_arg(in) + " read as a whole number: pass a whole number");
        return true;
    }
    if (auto* s = std::get_if<std::string>(&in)) {
        double d;
        // Going through parse_number lets "2.0" pass as 2 as well as "2".
        if (!parse_number(*s, d) || !whole_from(d, out)) return false;
        note_lenient("the argument " + describe_arg(in) + " read as the whole number " + std::to_string(out) +
                     ": pass a whole number");
        return true;
    }
    return false;
}
template <> bool convert_arg<float>(const call_arg& in, float& out) {
    if (auto* f = std::get_if<float>(&in)) return out = *f, true;
    // The one conversion between kinds made without a note. Whole numbers beyond 2^24 may be
    // rounded: 16777217 becomes 16777216.
    if (auto* i = std::get_if<int>(&in)) return out = static_cast<float>(*i), true;
    if (auto* s = std::get_if<std::string>(&in)) {
        double d;
        // "1e39" is a valid double but too large for a float, so it is refused before the cast.
        if (!parse_number(*s, d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
        out = static_cast<float>(d);
        note_lenient("the argument " + describe_arg(in) + " read as a number: pass a number");
        return true;
    }
    return false;
}
template <> bool convert_arg<std::string>(const call_arg& in, std::string& out) {
    if (auto* s = std::get_if<std::string>(&in)) return out = *s, true;
    // A float argument has no such branch and is refused as text.
    if (auto* i = std::get_if<int>(&in)) {
        out = std::to_string(*i);
        note_lenient("the argument " + describe_arg(in) + " read as the text \"" + out + "\": pass a text");
        return true;
    }
    return false;
}
} // namespace detail

// ---- class_desc ----

const field_desc* class_desc::find_field(std::string_view field, void** self) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    if (!base) return nullptr;
    // Each step up converts the pointer as well, so on success *self is the part of the object
    // that belongs to the class declaring the field. After a null result it has been moved to the
    // topmost base and must not be used as the original object.
    if (self && *self) *self = to_base(*self);
    return base->find_field(field, self);
}

const op_desc* class_desc::find_op(std::string_view op, void** self) const {
    // A class's own operations are searched before its base's, so a derived one hides a base one
    // of the same name.
    for (const auto& o : ops)
        if (o.name == op) return &o;
    if (!base) return nullptr;
    if (self && *self) *self = to_base(*self);
    return base->find_op(op, self);
}

std::vector<const field_desc*> class_desc::all_fields() const {
    // Base fields come first, and a name declared in both classes appears twice. The pointers lead
    // into the fields vectors, so those may not change while the list is in use.
    std::vector<const field_desc*> out = base ? base->all_fields() : std::vector<const field_desc*>{};
    for (const auto& f : fields) out.push_back(&f);
    return out;
}

bool class_desc::invoke(void* self, std::string_view op, const call_arg& arg) const {
    // Moves the local copy of self, so call gets the pointer its declaring class expects and the
    // caller's own stays as it was.
    const op_desc* o = find_op(op, &self);
    if (!o) return false;
    // Only a missing argument is caught here; one of another kind goes on to call.
    if (o->arg != arg_kind::none && std::holds_alternative<std::monostate>(arg))
        throw value_error(name + "." + std::string(op) + " needs " + std::string(arg_kind_name(o->arg)));
    o->call(self, arg);
    return true;
}

// ---- registry ----

namespace {
std::map<std::string, const class_desc*, std::less<>>& registry() {
    // Built on first use, so a class may be added from another file's static initialisation,
    // whatever order the files run in.
    static std::map<std::string, const class_desc*, std::less<>> r;
    return r;
}
// Every operation and field name of the registered classes and their bases, made again after each add.
struct member_names {
    std::set<std::string, std::less<>> ops, fields;
    bool current = false;
};
member_names& names_in_use() {
    static member_names n;
    if (!n.current) {
        n.ops.clear();
        n.fields.clear();
        // Follows the base pointers, so members of a base count even if the base itself was never
        // added.
        for (const auto& [name, d] : registry())
            for (const class_desc* c = d; c; c = c->base) {
                for (const auto& o : c->ops) n.ops.insert(o.name);
                for (const auto& f : c->fields) n.fields.insert(f.name);
            }
        n.current = true;
    }
    return n;
}
} // namespace

void class_registry::add(const class_desc& d) {
    // emplace does not replace: a second description under a taken name leaves the first in force,
    // and adding the same one again is harmless.
    auto [it, added] = registry().emplace(d.name, &d);
    if (!added &&
        !KOLVA_ASSERT(it->second == &d, "a class is described once; \"" + d.name + "\" is described twice"))
        return;
    // Makes the next describes_op or describes_field gather the names again, with this class
    // included.
    names_in_use().current = false;
}

bool class_registry::describes_op(std::string_view op) { return names_in_use().ops.contains(op); }
bool class_registry::describes_field(std::string_view field) { return names_in_use().fields.contains(field); }

const class_desc* class_registry::find(std::string_view name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

// Unlike find, reports an unknown name against the caller; the result is still null and has to be
// checked.
const class_desc* class_registry::lookup(std::string_view name, const caller& from) {
    const class_desc* d = find(name);
    if (!d)
        report_call_failure(
            {from.text(), "", std::string(name), "no class is named \"" + std::string(name) + "\""});
    return d;
}

std::vector<std::string> class_registry::names() {
    std::vector<std::string> out;
    for (const auto& [name, d] : registry()) out.push_back(name);
    return out;
}

} // namespace engine
