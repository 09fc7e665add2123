// Building object trees from templates (read once into compiled_template, built from that each time).
#include <memory>
#include <vector>

#include "engine/core/content_error.h"
#include "engine/scene/compiled_template.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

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

game_object& scene::build_tree(const json_doc& doc, const std::string& pointer, game_object* parent,
                               const vec3* position, const vec3* euler) {
    // The content keeps the compiled form of its own documents; another document is compiled for this build.
    std::unique_ptr<compiled_template> own;
    const compiled_template* compiled = content_ ? content_->compiled(doc, pointer) : nullptr;
    if (!compiled) {
        own = compiled_template::compile(doc, pointer, content_);
        compiled = own.get();
    }
    std::vector<object_ref> created;
    created.reserve(compiled->object_count());
    const bool parent_building = parent && parent->is_building();
    game_object* root = nullptr;
    try {
        root = &compiled->build(*this, parent, created);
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
