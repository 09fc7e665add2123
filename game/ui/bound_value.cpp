/*
 * Keeps a table of named readers per class and uses it to fetch values from components whose type
 * is known only at run time. add fills the table under the address of the class description; has
 * and read search it from the component's class up through its bases. readField takes the
 * described fields instead, and both ways end in a format argument.
 */
#include "game/ui/bound_value.h"

#include <exception>
#include <map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/describe_json.h"

namespace kolva {

namespace {
struct entry {
    bound_value::kind k;
    std::string name;
    bound_value::reader read;
};
// Built at the first call, so a class can register its readers during static initialisation,
// whatever the order of the source files.
std::map<const engine::class_desc*, std::vector<entry>>& readers() {
    static std::map<const engine::class_desc*, std::vector<entry>> r;
    return r;
}
} // namespace

void bound_value::add(const engine::class_desc& d, kind k, std::string name, reader r) {
    auto& list = readers()[&d];
    for (entry& e : list)
        if (e.k == k && e.name == name) {
            e.read = std::move(r);
            return;
        }
    list.push_back({k, std::move(name), std::move(r)});
}

bool bound_value::has(const engine::class_desc& d, kind k, std::string_view name) {
    const auto& all = readers();
    for (const engine::class_desc* c = &d; c; c = c->base)
        if (auto it = all.find(c); it != all.end())
            for (const entry& e : it->second)
                if (e.k == k && e.name == name) return true;
    return false;
}

std::optional<engine::format_arg> bound_value::read(const engine::component& c, kind k, std::string_view name) {
    const engine::class_desc* d = &c.desc();
    if (!d->from_component) return std::nullopt;
    void* self = d->from_component(const_cast<engine::component*>(&c));
    const auto& all = readers();
    for (; d; d = d->base) {
        if (auto it = all.find(d); it != all.end())
            for (const entry& e : it->second)
                if (e.k == k && e.name == name) {
                    // The nearest class with the name decides: when its reader throws, the result
                    // is nothing and the bases are not tried.
                    try {
                        return e.read(self);
                    } catch (const std::exception&) {
                        return std::nullopt;
                    }
                }
        if (!d->base) break;
        // The pointer moves up together with the description, because a reader casts it to the
        // class that registered it and a base part may lie at another address.
        self = d->to_base(self);
    }
    return std::nullopt;
}

std::optional<engine::format_arg> bound_value::readField(const engine::component& c, std::string_view name) {
    const engine::class_desc& d = c.desc();
    if (!d.from_component) return std::nullopt;
    void* self = d.from_component(const_cast<engine::component*>(&c));
    const engine::field_desc* f = d.find_field(name, &self);
    if (!f || !f->get) return std::nullopt;
    try {
        return fromJson(engine::field_value(*f, self));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

engine::format_arg bound_value::fromWritten(const void* value, void (*write)(const void*, engine::json&)) {
    engine::json j;
    write(value, j);
    return fromJson(j);
}

engine::format_arg bound_value::fromJson(const engine::json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) return j.get<std::int64_t>();
    // Described numbers are floats: written with a float's seven digits, 0.1f reads 0.1.
    if (j.is_number_float()) return static_cast<float>(j.get<double>());
    if (j.is_string()) return j.get<std::string>();
    // Lists, objects and null end here: [1,2] becomes the text "[1,2]" and null the text "null".
    return j.dump();
}

} // namespace kolva
