// Templates: {"name", "active", "tag", "layer", "position", "rotation", "scale", "survives", "components":
// [{"type": ..., field: value}], "children": [...]} or {"template": "path", ...} to place another template
// here with overrides. Compiling walks the JSON once, checking and reading everything; building walks the
// compiled nodes in the same order and makes the objects.
#include "engine/scene/compiled_template.h"

#include <algorithm>
#include <functional>
#include <optional>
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

constexpr std::size_t no_object = static_cast<std::size_t>(-1);

} // namespace

build_observer set_build_observer(build_observer o) { return std::exchange(observer(), std::move(o)); }

// ---- the compiled form ----

// One field of a component entry.
struct compiled_field {
    const field_desc* field = nullptr;
    int hops = 0;                           // base classes between the component's class and the field's
    std::function<void(void* self)> assign; // the value read once (fields that convert)
    const json* value = nullptr;            // otherwise the content value, set on each build
    int reference = -1;                     // a path: the number of the scope's reference it names
    std::string label;                      // "probe.kind", for messages
    int line = 0;                           // of the value
    std::string note;                       // the lenient note of the value read once
};

struct compiled_component {
    const class_desc* type = nullptr;
    bool merge = false; // an override on a placed template: the component of that class it has, if any
    int line = 0;       // of the entry, for the build observer
    std::vector<compiled_field> fields;
};

// The name, tag, layer, transform and flags an entry gives (each only when written).
struct compiled_keys {
    std::optional<std::string> name, tag;
    std::optional<int> layer;
    std::optional<vec3> position, rotation, scale;
    std::optional<bool> survives, active;
    std::vector<diagnostic> notes; // lenient values among them, in reading order
};

struct compiled_node {
    std::unique_ptr<compiled_template::scope> placed; // a template placed here: this entry overrides its root
    int placing_line = 0; // a placement in the outermost template: its line, where faults inside are reported
    compiled_keys keys;
    std::vector<compiled_component> components;
    std::vector<compiled_node> children;
};

// A template (the outermost, or one placed inside another); its references resolve against its own root.
struct compiled_template::scope {
    const json_doc* doc = nullptr;
    compiled_node root;
    struct reference {
        const field_desc* field = nullptr;
        int hops = 0;
        std::size_t target = 0; // the object named, by its place among the scope's objects in creation order
    };
    std::vector<reference> references;
};

compiled_template::compiled_template() = default;
compiled_template::~compiled_template() = default;

namespace {

content_error at_placement(const json_doc& doc, int placing_line, const content_error& e) {
    return content_error(doc.file, placing_line,
                         e.message() + " (in " + e.file() + (e.line() > 0 ? ":" + std::to_string(e.line()) : "") +
                             ")");
}

// ---- compiling ----

// An object as the build will have it when paths are resolved: its name and children.
struct object_outline {
    std::string name;
    std::vector<std::size_t> children;
};

struct compile_state {
    std::vector<object_outline> objects; // every object a build makes, in creation order
    std::vector<diagnostic> notes;       // every lenient note, in reading order
    std::string placing;                 // the pointer of the outermost template's latest placement
};

struct pending_path {
    std::string path;
    std::string pointer;
};

struct compile_context {
    const json_doc& doc;
    const content_library* content;
    int depth;
    compiled_template::scope& scope;
    std::size_t first;               // the scope's first object among all
    std::vector<pending_path> paths; // beside scope.references
    compile_state& state;

    [[noreturn]] void fail(const std::string& pointer, const std::string& message) const {
        throw content_error(doc.file, doc.line_of(pointer), message);
    }
    // The note of a value read leniently at pointer, if its reader made one; empty when it made none.
    std::string take_note(const std::string& pointer, const std::string& what) const {
        std::string note = take_lenient_note();
        if (!note.empty()) state.notes.push_back({doc.file, doc.line_of(pointer), what + ": " + note});
        return note;
    }
};

constexpr const char* node_keys[] = {"name",     "template", "active",   "tag",  "layer",      "position",
                                     "rotation", "scale",    "survives", "note", "components", "children"};

void check_keys(const compile_context& cx, const json& node, const std::string& ptr) {
    for (const auto& [key, value] : node.items()) {
        (void)value;
        if (std::find(std::begin(node_keys), std::end(node_keys), key) == std::end(node_keys))
            cx.fail(ptr + "/" + key, "unknown key \"" + key +
                                         "\" (an object has name, template, active, tag, layer, position, "
                                         "rotation, scale, survives, note, components, children)");
    }
}

// The value of node[key]; a lenient reading is noted in notes.
template <class V>
V read(const compile_context& cx, const json& node, const std::string& ptr, const char* key,
       std::vector<diagnostic>* notes = nullptr) {
    V v{};
    take_lenient_note();
    try {
        json_read(node.at(key), v);
    } catch (const value_error& e) {
        cx.fail(ptr + "/" + key, std::string(key) + ": " + e.what());
    }
    if (!cx.take_note(ptr + "/" + key, key).empty() && notes) notes->push_back(cx.state.notes.back());
    return v;
}

// Name, activity, tag, layer and transform: the parts an enclosing template may override.
void read_keys(const compile_context& cx, compiled_keys& k, const json& node, const std::string& ptr) {
    if (node.contains("name")) k.name = read<std::string>(cx, node, ptr, "name");
    if (node.contains("tag")) k.tag = read<std::string>(cx, node, ptr, "tag");
    if (node.contains("layer")) {
        const json& l = node["layer"];
        if (l.is_string()) {
            const int n = cx.content ? cx.content->layers().find(l.get<std::string>()) : -1;
            if (n < 0)
                cx.fail(ptr + "/layer", "unknown layer \"" + l.get<std::string>() + "\" (see settings/layers)");
            k.layer = n;
        } else {
            const int n = read<int>(cx, node, ptr, "layer", &k.notes);
            if (n < 0 || n > 31) cx.fail(ptr + "/layer", "a layer is a number from 0 to 31 or a layer name");
            k.layer = n;
        }
    }
    if (node.contains("position")) k.position = read<vec3>(cx, node, ptr, "position", &k.notes);
    if (node.contains("rotation")) k.rotation = read<vec3>(cx, node, ptr, "rotation", &k.notes);
    if (node.contains("scale")) {
        if (node["scale"].is_number()) {
            const float s = read<float>(cx, node, ptr, "scale", &k.notes);
            k.scale = vec3{s, s, s};
        } else {
            k.scale = read<vec3>(cx, node, ptr, "scale", &k.notes);
        }
    }
    if (node.contains("survives")) k.survives = read<bool>(cx, node, ptr, "survives", &k.notes);
    if (node.contains("active")) k.active = read<bool>(cx, node, ptr, "active", &k.notes);
}

// The field by name in the class or a base, with the number of steps to the class that declares it.
const field_desc* find_field(const class_desc& d, std::string_view name, int& hops) {
    hops = 0;
    for (const class_desc* c = &d; c; c = c->base, ++hops)
        for (const auto& f : c->fields)
            if (f.name == name) return &f;
    return nullptr;
}

void compile_fields(compile_context& cx, compiled_component& out, const json& entry, const std::string& ptr) {
    const class_desc& d = *out.type;
    for (const auto& [key, value] : entry.items()) {
        if (key == "type" || key == "note") continue;
        compiled_field f;
        const std::string at = ptr + "/" + key;
        f.field = find_field(d, key, f.hops);
        if (!f.field) cx.fail(at, "component \"" + d.name + "\" has no field \"" + key + "\"");
        f.label = d.name + "." + key;
        f.line = cx.doc.line_of(at);
        if (f.field->convert) {
            take_lenient_note();
            try {
                f.assign = f.field->convert(value);
            } catch (const value_error& e) {
                cx.fail(at, f.label + ": " + e.what());
            }
            f.note = cx.take_note(at, f.label);
        } else {
            f.value = &value; // set on the object itself, which reports its own notes and faults
        }
        if (f.field->is_reference() && value.is_string()) {
            f.reference = static_cast<int>(cx.scope.references.size());
            cx.scope.references.push_back({f.field, f.hops, 0});
            cx.paths.push_back({value.get<std::string>(), at});
        }
        out.fields.push_back(std::move(f));
    }
}

void compile_components(compile_context& cx, std::vector<compiled_component>& out, const json& node,
                        const std::string& ptr, bool merge_existing) {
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
        compiled_component c;
        c.type = d;
        c.merge = merge_existing;
        compile_fields(cx, c, entry, at);
        c.line = cx.doc.line_of(at);
        out.push_back(std::move(c));
    }
}

std::size_t compile_scope(compile_state& state, const json_doc& doc, const content_library* content, int depth,
                          compiled_template::scope& scope, const json& node, const std::string& ptr,
                          std::size_t parent);

// Compiles the entry at ptr into n; returns the number of the object it makes (or places).
std::size_t compile_object(compile_context& cx, compiled_node& n, const json& node, const std::string& ptr,
                           std::size_t parent) {
    if (!node.is_object()) cx.fail(ptr, "expected an object ({\"name\": ..., \"components\": [...]})");
    check_keys(cx, node, ptr);
    std::size_t self = 0;
    auto& objects = cx.state.objects;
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
        if (cx.depth == 0) {
            cx.state.placing = ptr + "/template";
            n.placing_line = cx.doc.line_of(cx.state.placing);
        }
        n.placed = std::make_unique<compiled_template::scope>();
        self =
            compile_scope(cx.state, *inner_doc, cx.content, cx.depth + 1, *n.placed, inner_doc->root, "", parent);
        read_keys(cx, n.keys, node, ptr);
        if (n.keys.name) objects[self].name = *n.keys.name;
        compile_components(cx, n.components, node, ptr, true);
    } else {
        if (objects.size() >= content_limits::objects_per_template)
            cx.fail(ptr, "this template would make more than " +
                             std::to_string(content_limits::objects_per_template) +
                             " objects (templates inside templates multiply)");
        read_keys(cx, n.keys, node, ptr);
        self = objects.size();
        objects.push_back({n.keys.name.value_or("object"), {}});
        if (parent != no_object) objects[parent].children.push_back(self);
        compile_components(cx, n.components, node, ptr, false);
    }
    if (node.contains("children")) {
        const json& list = node["children"];
        if (!list.is_array()) cx.fail(ptr + "/children", "children is a list of objects");
        n.children.resize(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            compile_object(cx, n.children[i], list[i], ptr + "/children/" + std::to_string(i), self);
    }
    return self;
}

// The object at the path ("a/b", "" for the object itself) below object `at`, as game_object::find looks.
std::size_t find_object(const std::vector<object_outline>& objects, std::size_t at, std::string_view path) {
    while (!path.empty() && at != no_object) {
        const auto slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        std::size_t found = no_object;
        for (std::size_t c : objects[at].children)
            if (objects[c].name == step) {
                found = c;
                break;
            }
        at = found;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

std::size_t compile_scope(compile_state& state, const json_doc& doc, const content_library* content, int depth,
                          compiled_template::scope& scope, const json& node, const std::string& ptr,
                          std::size_t parent) {
    scope.doc = &doc;
    compile_context cx{doc, content, depth, scope, state.objects.size(), {}, state};
    const std::size_t root = compile_object(cx, scope.root, node, ptr, parent);
    for (std::size_t i = 0; i < cx.paths.size(); ++i) {
        const std::size_t target = find_object(state.objects, root, cx.paths[i].path);
        if (target == no_object)
            cx.fail(cx.paths[i].pointer, "no object \"" + cx.paths[i].path + "\" in this template");
        scope.references[i].target = target - cx.first;
    }
    return root;
}

// ---- building ----

struct build_run {
    scene& s;
    std::vector<object_ref>& created;
    int placing_line = 0; // the latest placement in the outermost template entered
};

struct pending_reference {
    ref<component> owner;
    int reference;
};

// The component as the class that declares a field `hops` bases up.
void* self_of(component& c, int hops) {
    const class_desc* d = &c.desc();
    void* self = d->from_component(&c);
    for (int i = 0; i < hops; ++i) {
        self = d->to_base(self);
        d = d->base;
    }
    return self;
}

void apply_keys(game_object& o, const compiled_keys& k, bool rename) {
    if (rename && k.name) o.set_name(*k.name);
    if (k.tag) o.set_tag(*k.tag);
    if (k.layer) o.set_layer(*k.layer);
    if (k.position) o.local_position = *k.position;
    if (k.rotation) o.local_euler = *k.rotation;
    if (k.scale) o.local_scale = *k.scale;
    if (k.survives) o.set_survives_scene_load(*k.survives);
    if (k.active) o.set_active(*k.active);
    for (const diagnostic& d : k.notes) report_diagnostic(d);
}

void configure(const json_doc& doc, component& c, const compiled_component& entry,
               std::vector<pending_reference>& references) {
    for (const compiled_field& f : entry.fields) {
        void* self = self_of(c, f.hops);
        if (f.assign) {
            f.assign(self);
            if (!f.note.empty()) report_diagnostic({doc.file, f.line, f.label + ": " + f.note});
        } else if (f.value) {
            take_lenient_note();
            try {
                f.field->set(self, *f.value);
            } catch (const value_error& e) {
                throw content_error(doc.file, f.line, f.label + ": " + e.what());
            }
            if (std::string note = take_lenient_note(); !note.empty())
                report_diagnostic({doc.file, f.line, f.label + ": " + note});
        }
        if (f.reference >= 0) references.push_back({ref<component>(&c), f.reference});
    }
    if (observer()) observer()(c, build_origin{doc.file, entry.line});
}

game_object& build_scope(build_run& run, const compiled_template::scope& t, game_object* parent);

game_object& build_node(build_run& run, const compiled_template::scope& t, const compiled_node& n,
                        game_object* parent, std::vector<pending_reference>& references) {
    game_object* o = nullptr;
    if (n.placed) {
        if (n.placing_line) run.placing_line = n.placing_line;
        o = &build_scope(run, *n.placed, parent);
        apply_keys(*o, n.keys, true);
    } else {
        o = &run.s.create(n.keys.name ? *n.keys.name : std::string("object"), parent);
        o->set_building(true);
        run.created.push_back(o);
        apply_keys(*o, n.keys, false);
    }
    for (const compiled_component& entry : n.components) {
        component* c = nullptr;
        if (entry.merge)
            for (const auto& existing : o->components())
                if (&existing->desc() == entry.type) c = existing.get();
        if (!c) c = o->add_component(*entry.type);
        configure(*t.doc, *c, entry, references);
    }
    for (const compiled_node& child : n.children) build_node(run, t, child, o, references);
    return *o;
}

game_object& build_scope(build_run& run, const compiled_template::scope& t, game_object* parent) {
    const std::size_t first = run.created.size();
    std::vector<pending_reference> references;
    game_object& root = build_node(run, t, t.root, parent, references);
    for (const pending_reference& r : references) {
        component* c = r.owner.get();
        if (!c) continue;
        const auto& to = t.references[static_cast<std::size_t>(r.reference)];
        to.field->set_reference(self_of(*c, to.hops), run.created[first + to.target].get());
    }
    return root;
}

} // namespace

std::unique_ptr<compiled_template> compiled_template::compile(const json_doc& doc, const std::string& pointer,
                                                              const content_library* content) {
    std::unique_ptr<compiled_template> t(new compiled_template);
    t->root_ = std::make_unique<scope>();
    compile_state state;
    try {
        const json* node = &doc.root;
        if (!pointer.empty()) node = &doc.root.at(json::json_pointer(pointer));
        compile_scope(state, doc, content, 0, *t->root_, *node, pointer, no_object);
    } catch (const content_error& e) {
        for (const diagnostic& d : state.notes) report_diagnostic(d);
        // A fault inside a placed template is this template's fault: reported at the placement, naming
        // where inside it lies.
        if (e.file() == doc.file || state.placing.empty()) throw;
        throw at_placement(doc, doc.line_of(state.placing), e);
    } catch (...) {
        for (const diagnostic& d : state.notes) report_diagnostic(d);
        throw;
    }
    t->object_count_ = state.objects.size();
    return t;
}

game_object& compiled_template::build(scene& s, game_object* parent, std::vector<object_ref>& created) const {
    build_run run{s, created};
    try {
        return build_scope(run, *root_, parent);
    } catch (const content_error& e) {
        if (e.file() == root_->doc->file || run.placing_line == 0) throw;
        throw at_placement(*root_->doc, run.placing_line, e);
    }
}

} // namespace engine
