// Building object trees from templates: {"name", "active", "tag", "layer", "position", "rotation", "scale",
// "survives", "components": [{"type": ..., field: value}], "children": [...]} or {"template": "path", ...}
// to place another template here with overrides.
#include <algorithm>
#include <functional>
#include <unordered_set>
#include <utility>

#include "engine/core/content_error.h"
#include "engine/core/content_limits.h"
#include "engine/core/diagnostics.h"
#include "engine/scene/build_origin.h"
#include "engine/scene/content.h"
#include "engine/scene/describe_json.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

build_observer& observer() {
    static build_observer o;
    return o;
}

struct pending_reference {
    ref<component> owner;
    const field_desc* field;
    std::string path;
    std::string pointer;
};

struct build_context {
    const json_doc& doc;
    const content_library* content;
    std::vector<pending_reference> references;
    int depth;
    std::vector<object_ref>* created; // every object made, so a failed build can take them all back
    std::string placing;              // at depth 0: the pointer of the template placement being built

    [[noreturn]] void fail(const std::string& pointer, const std::string& message) const {
        throw content_error(doc.file, doc.line_of(pointer), message);
    }
    // Reports a value read leniently at pointer, if the value's reader noted one.
    void report_lenient(const std::string& pointer, const std::string& what) const {
        if (std::string note = take_lenient_note(); !note.empty())
            report_diagnostic({doc.file, doc.line_of(pointer), what + ": " + note});
    }
};

constexpr const char* node_keys[] = {"name",     "template", "active",   "tag",  "layer",      "position",
                                     "rotation", "scale",    "survives", "note", "components", "children"};

void check_keys(const build_context& cx, const json& node, const std::string& ptr) {
    for (const auto& [key, value] : node.items()) {
        (void)value;
        if (std::find(std::begin(node_keys), std::end(node_keys), key) == std::end(node_keys))
            cx.fail(ptr + "/" + key, "unknown key \"" + key +
                                         "\" (an object has name, template, active, tag, layer, position, "
                                         "rotation, scale, survives, note, components, children)");
    }
}

template <class V> V read(const build_context& cx, const json& node, const std::string& ptr, const char* key) {
    V v{};
    take_lenient_note();
    try {
        json_read(node.at(key), v);
    } catch (const value_error& e) {
        cx.fail(ptr + "/" + key, std::string(key) + ": " + e.what());
    }
    cx.report_lenient(ptr + "/" + key, key);
    return v;
}

// Name, activity, tag, layer and transform: the parts an enclosing template may override.
void apply_object_keys(const build_context& cx, game_object& o, const json& node, const std::string& ptr) {
    if (node.contains("name")) o.set_name(read<std::string>(cx, node, ptr, "name"));
    if (node.contains("tag")) o.set_tag(read<std::string>(cx, node, ptr, "tag"));
    if (node.contains("layer")) {
        const json& l = node["layer"];
        if (l.is_string()) {
            const int n = cx.content ? cx.content->layers().find(l.get<std::string>()) : -1;
            if (n < 0)
                cx.fail(ptr + "/layer", "unknown layer \"" + l.get<std::string>() + "\" (see settings/layers)");
            o.set_layer(n);
        } else {
            const int n = read<int>(cx, node, ptr, "layer");
            if (n < 0 || n > 31) cx.fail(ptr + "/layer", "a layer is a number from 0 to 31 or a layer name");
            o.set_layer(n);
        }
    }
    if (node.contains("position")) o.local_position = read<vec3>(cx, node, ptr, "position");
    if (node.contains("rotation")) o.local_euler = read<vec3>(cx, node, ptr, "rotation");
    if (node.contains("scale")) {
        if (node["scale"].is_number()) {
            const float s = read<float>(cx, node, ptr, "scale");
            o.local_scale = {s, s, s};
        } else {
            o.local_scale = read<vec3>(cx, node, ptr, "scale");
        }
    }
    if (node.contains("survives")) o.set_survives_scene_load(read<bool>(cx, node, ptr, "survives"));
    if (node.contains("active")) o.set_active(read<bool>(cx, node, ptr, "active"));
}

void configure_component(build_context& cx, component& c, const json& entry, const std::string& ptr) {
    const class_desc& d = c.desc();
    for (const auto& [key, value] : entry.items()) {
        if (key == "type" || key == "note") continue;
        void* self = d.from_component(&c);
        const field_desc* f = d.find_field(key, &self);
        const std::string at = ptr + "/" + key;
        if (!f) cx.fail(at, "component \"" + d.name + "\" has no field \"" + key + "\"");
        take_lenient_note();
        try {
            f->set(self, value);
        } catch (const value_error& e) {
            cx.fail(at, d.name + "." + key + ": " + e.what());
        }
        cx.report_lenient(at, d.name + "." + key);
        if (f->is_reference() && value.is_string())
            cx.references.push_back({ref<component>(&c), f, value.get<std::string>(), at});
    }
}

void add_components(build_context& cx, game_object& o, const json& node, const std::string& ptr,
                    bool merge_existing) {
    if (!node.contains("components")) return;
    const json& list = node["components"];
    if (!list.is_array()) cx.fail(ptr + "/components", "components is a list of {\"type\": ..., fields}");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = ptr + "/components/" + std::to_string(i);
        const json& entry = list[i];
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            cx.fail(at, "a component is {\"type\": \"name\", field: value, ...}");
        const std::string type = entry["type"].get<std::string>();
        const class_desc* d = class_registry::find(type);
        if (!d) cx.fail(at + "/type", "unknown component \"" + type + "\"");
        if (!d->make_component) cx.fail(at + "/type", "component \"" + type + "\" cannot be made from content");
        component* c = nullptr;
        if (merge_existing)
            for (const auto& existing : o.components())
                if (&existing->desc() == d) c = existing.get();
        if (!c) c = o.add_component(*d);
        configure_component(cx, *c, entry, at);
        if (observer()) observer()(*c, build_origin{cx.doc.file, cx.doc.line_of(at)});
    }
}

game_object& build(build_context& cx, scene& s, const json& node, const std::string& ptr, game_object* parent);

game_object& build_children(build_context& cx, scene& s, game_object& o, const json& node,
                            const std::string& ptr) {
    if (!node.contains("children")) return o;
    const json& list = node["children"];
    if (!list.is_array()) cx.fail(ptr + "/children", "children is a list of objects");
    for (std::size_t i = 0; i < list.size(); ++i)
        build(cx, s, list[i], ptr + "/children/" + std::to_string(i), &o);
    return o;
}

void resolve_references(build_context& cx, game_object& root) {
    for (auto& r : cx.references) {
        component* c = r.owner.get();
        if (!c) continue;
        game_object* target = root.find(r.path);
        if (!target) cx.fail(r.pointer, "no object \"" + r.path + "\" in this template");
        void* self = c->desc().from_component(c);
        c->desc().find_field(r.field->name, &self);
        r.field->set_reference(self, target);
    }
    cx.references.clear();
}

game_object& build(build_context& cx, scene& s, const json& node, const std::string& ptr, game_object* parent) {
    if (!node.is_object()) cx.fail(ptr, "expected an object ({\"name\": ..., \"components\": [...]})");
    check_keys(cx, node, ptr);
    if (node.contains("template")) {
        // Another template placed here; its own references resolve against its own root.
        if (!cx.content) cx.fail(ptr, "templates need content");
        if (cx.depth + 1 >= content_limits::template_nesting)
            cx.fail(ptr + "/template", "templates nest more than " +
                                           std::to_string(content_limits::template_nesting) +
                                           " deep (a template that includes itself?)");
        const std::string path = read<std::string>(cx, node, ptr, "template");
        const json_doc* inner_doc = nullptr;
        try {
            inner_doc = &cx.content->json(path);
        } catch (const content_error& e) {
            cx.fail(ptr + "/template", e.what());
        }
        if (cx.depth == 0) cx.placing = ptr + "/template";
        build_context inner{*inner_doc, cx.content, {}, cx.depth + 1, cx.created, {}};
        game_object& o = build(inner, s, inner_doc->root, "", parent);
        resolve_references(inner, o);
        apply_object_keys(cx, o, node, ptr);
        add_components(cx, o, node, ptr, true);
        return build_children(cx, s, o, node, ptr);
    }
    if (cx.created->size() >= content_limits::objects_per_template)
        cx.fail(ptr, "this template would make more than " + std::to_string(content_limits::objects_per_template) +
                         " objects (templates inside templates multiply)");
    game_object& o = s.create(node.contains("name") ? read<std::string>(cx, node, ptr, "name") : "object", parent);
    o.set_building(true);
    cx.created->push_back(&o);
    apply_object_keys(cx, o, node, ptr);
    add_components(cx, o, node, ptr, false);
    return build_children(cx, s, o, node, ptr);
}

void finish_building(game_object& o) {
    o.set_building(false);
    for (game_object* c : o.children()) finish_building(*c);
}

} // namespace

// Nothing of a failed tree was created or enabled, so it goes without callbacks.
void scene::take_back(std::vector<object_ref>& created) {
    for (auto it = created.rbegin(); it != created.rend(); ++it) {
        game_object* o = it->get();
        if (!o) continue;
        for (auto& c : o->components_) c->forgotten_ = true;
        forget_components();
        o->detach_from_parent();
        for (game_object* ch : std::vector<game_object*>(o->children_)) ch->parent_ = nullptr;
        free_object(*o);
    }
}

build_observer set_build_observer(build_observer o) { return std::exchange(observer(), std::move(o)); }

game_object& scene::build_tree(const json_doc& doc, const std::string& pointer, game_object* parent,
                               const vec3* position, const vec3* euler) {
    std::vector<object_ref> created;
    build_context cx{doc, content_, {}, 0, &created, {}};
    const bool parent_building = parent && parent->is_building();
    game_object* root = nullptr;
    try {
        const json* node = &doc.root;
        if (!pointer.empty()) node = &doc.root.at(json::json_pointer(pointer));
        root = &build(cx, *this, *node, pointer, parent);
        resolve_references(cx, *root);
    } catch (const content_error& e) {
        take_back(created);
        // A fault inside a placed template is this template's fault: reported at the placement, naming
        // where inside it lies.
        if (e.file() == doc.file || cx.placing.empty()) throw;
        throw content_error(doc.file, doc.line_of(cx.placing),
                            e.message() + " (in " + e.file() +
                                (e.line() > 0 ? ":" + std::to_string(e.line()) : "") + ")");
    } catch (...) {
        take_back(created);
        throw;
    }
    if (position) root->set_position(*position);
    if (euler) root->local_euler = *euler;
    if (!parent_building) {
        finish_building(*root);
        root->wake();
    }
    return *root;
}

game_object& scene::instantiate_node(const json_doc& doc, const std::string& pointer, game_object* parent) {
    return build_tree(doc, pointer, parent, nullptr, nullptr);
}

game_object& scene::instantiate(std::string_view template_path, vec3 position, vec3 euler, game_object* parent) {
    if (!content_)
        throw content_error(std::string(template_path), 0, "there is no content to load templates from");
    return build_tree(content_->json(template_path), "", parent, &position, &euler);
}

} // namespace engine
