#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/content_error.h"
#include "engine/scene/content.h"

namespace engine {

scene::scene(const content_library* content)
    : content_(content), routines_(clock_), physics_(std::make_unique<physics_world>()) {}

scene::~scene() {
    // Every object goes with its callbacks, roots in order, before the physics world and the routines.
    while (!roots_.empty()) destroy_now(*roots_.front());
}

// ---- objects ----

game_object& scene::create(std::string name, game_object* parent) {
    std::uint32_t index;
    if (!free_slots_.empty()) {
        index = free_slots_.back();
        free_slots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(object_slots_.size());
        object_slots_.emplace_back();
        owned_.emplace_back();
    }
    object_slot& s = object_slots_[index];
    ++s.generation;
    owned_[index] = std::make_unique<game_object>(*this, object_id{index, s.generation}, std::move(name));
    game_object& o = *owned_[index];
    s.object = &o;
    o.parent_ = parent;
    o.refresh_activity();
    (parent ? parent->children_ : roots_).push_back(&o);
    if (parent && parent->building_) o.building_ = true;
    ++live_objects_;
    return o;
}

game_object* scene::find(std::string_view path) const {
    const auto slash = path.find('/');
    const auto head = path.substr(0, slash);
    for (game_object* r : roots_) {
        if (r->name() != head) continue;
        if (slash == std::string_view::npos) return r;
        if (game_object* hit = r->find(path.substr(slash + 1))) return hit;
    }
    return nullptr;
}

void scene::take_handle_slot(component& c) {
    if (free_component_slots_.empty()) {
        c.handle_slot_ = static_cast<std::uint32_t>(component_slots_.size());
        component_slots_.emplace_back();
    } else {
        c.handle_slot_ = free_component_slots_.back();
        free_component_slots_.pop_back();
    }
    component_slots_[c.handle_slot_] = {&c, c.serial_};
}

void scene::free_handle_slot(component& c) {
    component_slot& s = component_slots_[c.handle_slot_];
    if (s.held != &c) return; // given back already
    s = {};
    free_component_slots_.push_back(c.handle_slot_);
}

void scene::enlist(component_list& l, component& c, list_kind k) {
    c.list_at_[k] = static_cast<std::uint32_t>(l.items.size());
    l.items.push_back(&c);
}

void scene::unlist(component_list& l, component& c, list_kind k, bool may_close) {
    l.items[c.list_at_[k]] = nullptr;
    ++l.gaps;
    if (may_close && l.gaps * 4 > l.items.size()) close_gaps(l, k);
}

void scene::close_gaps(component_list& l, list_kind k) {
    std::size_t kept = 0;
    for (component* c : l.items)
        if (c) {
            c->list_at_[k] = static_cast<std::uint32_t>(kept);
            l.items[kept++] = c;
        }
    l.items.resize(kept);
    l.gaps = 0;
}

void scene::register_component(component& c) {
    c.serial_ = next_serial_++;
    take_handle_slot(c);
    c.callbacks_ = c.frame_callbacks();
    enlist(all_, c, in_all);
    if (c.callbacks_ & takes_fixed_update) enlist(fixed_updates_, c, in_fixed);
    if (c.callbacks_ & takes_update) enlist(updates_, c, in_update);
    if (c.callbacks_ & takes_late_update) enlist(late_updates_, c, in_late);
    enlist(by_class_[&c.desc()], c, in_class);
    c.listed_ = true;
}

// may_close: false while a frame pass may be walking the callback lists (they must not shrink under it).
void scene::unlist_everywhere(component& c, bool may_close) {
    if (!c.listed_) return;
    c.listed_ = false;
    unlist(all_, c, in_all, true);
    if (c.callbacks_ & takes_fixed_update) unlist(fixed_updates_, c, in_fixed, may_close);
    if (c.callbacks_ & takes_update) unlist(updates_, c, in_update, may_close);
    if (c.callbacks_ & takes_late_update) unlist(late_updates_, c, in_late, may_close);
    unlist(by_class_.find(&c.desc())->second, c, in_class, true);
}

const std::vector<component*>& scene::all_components() const {
    if (all_.gaps) close_gaps(all_, in_all);
    return all_.items;
}

const std::vector<component*>& scene::components_of(const class_desc& d) const {
    static const std::vector<component*> none;
    const auto it = by_class_.find(&d);
    if (it == by_class_.end()) return none;
    if (it->second.gaps) close_gaps(it->second, in_class);
    return it->second.items;
}

void scene::forget_components() {
    for (component* c : forgetting_) unlist_everywhere(*c, true);
    forgetting_.clear();
}

void scene::on_became_live(component& c) {
    if (!c.started_) pending_start_.emplace_back(&c);
}

void scene::request_destroy(game_object& o) {
    if (o.destroy_pending_) return;
    o.destroy_pending_ = true;
    destroy_queue_.emplace_back(&o);
}

void scene::request_remove(component& c) {
    c.removing_ = true;
    remove_queue_.emplace_back(&c);
}

void scene::load_scene(std::string name) { pending_scene_ = std::move(name); }
void scene::load_scene_now(std::string name) {
    pending_scene_ = std::move(name);
    apply_scene_load();
}

// ---- the frame ----

void scene::run_pending_starts() {
    // A start may enable more components; they start in the same pass.
    for (int guard = 0; !pending_start_.empty() && guard < 64; ++guard) {
        std::swap(start_batch_, pending_start_); // both keep their room from frame to frame
        pending_start_.clear();
        for (auto& r : start_batch_) {
            component* c = r.get();
            if (!c || c->started_ || !c->live_ || !c->is_active_and_enabled()) continue;
            c->started_ = true;
            c->on_start();
        }
        start_batch_.clear();
    }
    KOLVA_ASSERT(pending_start_.empty(), "starts that enable more components ran 64 passes without settling");
}

template <class F> void scene::for_each_started(const std::vector<component*>& list, F&& f) {
    // Components added during the pass wait for the next frame (their start has not run). The list may grow
    // while it is walked, never shrink: removals wait for the end of the frame.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        component* c = list[i];
        // is_active_and_enabled(), spelt out: this runs for every component each frame.
        if (c && c->started_ && c->live_ && c->enabled_ && !c->removing_ && !c->forgotten_ &&
            c->object_->active_in_hierarchy())
            f(*c);
    }
}

void scene::advance(double real_seconds, frame_hooks* hooks) {
    run_frame(driver_.advance(real_seconds, clock_.scale()), hooks);
}

// The one order of a frame.
void scene::run_frame(const frame_plan& plan, frame_hooks* hooks) {
    ++clock_.frame;
    clock_.real_delta = plan.frame_dt;
    clock_.real_time += plan.frame_dt;
    clock_.delta = plan.frame_dt * std::max(0.0f, clock_.scale());
    clock_.time += clock_.delta;

    // 1. Input: last frame's edges end, the events pushed since are taken, the touch sticks report.
    if (hooks) hooks->poll_input();
    input_.begin_frame(clock_.real_time);
    run_pending_starts();

    // 2. Fixed steps on scaled time: physics-step callbacks, the world step, its trigger events, then the
    //    routines waiting for a physics step.
    for (int i = 0; i < plan.fixed_steps; ++i) {
        ++clock_.fixed_steps;
        clock_.fixed_time += clock_.fixed_delta;
        for_each_started(fixed_updates_.items, [](component& c) { c.on_fixed_update(); });
        physics_bridge::before_step(*this);
        physics_->step(static_cast<float>(clock_.fixed_delta));
        physics_bridge::after_step(*this);
        physics_bridge::dispatch_contacts(*this);
        routines_.resume_fixed_step();
    }
    run_pending_starts();

    // 3. Frame callbacks, then routines waiting for the frame, for seconds or for a condition.
    for_each_started(updates_.items, [](component& c) { c.on_update(); });
    routines_.resume_frame();

    // 4. Late callbacks (camera, billboards).
    for_each_started(late_updates_.items, [](component& c) { c.on_late_update(); });

    // 5. Render the field, then the screens.
    if (hooks) hooks->render(*this);

    // 6. End of frame: its routines, then the queued removals and destroys, then a scene change.
    routines_.resume_end_of_frame();
    end_of_frame();
}

void scene::end_of_frame() {
    for (int guard = 0; (!remove_queue_.empty() || !destroy_queue_.empty()) && guard < 64; ++guard) {
        auto removals = std::move(remove_queue_);
        remove_queue_.clear();
        for (auto& r : removals) {
            component* c = r.get();
            if (!c) continue;
            c->sleep();
            c->stop_all_routines();
            if (c->created_) c->on_destroy();
            auto& list = c->object_->components_;
            c->forgotten_ = true;
            forgetting_.push_back(c);
            // Off its object at once (handles to it read as empty); freed with the rest of the batch.
            free_handle_slot(*c);
            const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
            if (it != list.end()) {
                removed_.push_back(std::move(*it));
                list.erase(it);
            }
        }
        auto destroys = std::move(destroy_queue_);
        destroy_queue_.clear();
        for (auto& r : destroys)
            if (game_object* o = r.get()) retire(*o);
        // One pass over the scene's lists for the whole batch, not one per object or component.
        bury();
    }
    KOLVA_ASSERT(remove_queue_.empty() && destroy_queue_.empty(),
                 "destroys that request more destroys ran 64 passes without settling");
    if (!pending_scene_.empty()) apply_scene_load();
}

namespace {
void collect_preorder(game_object& o, std::vector<game_object*>& out) {
    out.push_back(&o);
    for (game_object* c : o.children()) collect_preorder(*c, out);
}
} // namespace

void scene::destroy_now(game_object& root) {
    retire(root);
    bury();
}

void scene::retire(game_object& root) {
    std::vector<game_object*> tree;
    collect_preorder(root, tree);
    for (game_object* o : tree) o->destroy_pending_ = true;
    // Disable what is live, then destroy what was created, parents before children.
    for (game_object* o : tree)
        for (auto& c : o->components_) c->sleep();
    for (game_object* o : tree)
        for (auto& c : o->components_) {
            c->stop_all_routines();
            if (c->created_) {
                c->created_ = false;
                c->on_destroy();
            }
        }
    root.detach_from_parent();
    for (game_object* o : tree)
        for (auto& c : o->components_) {
            c->forgotten_ = true;
            forgetting_.push_back(c.get());
            free_handle_slot(*c);
        }
    // Handles read as empty from now; the objects themselves go in bury(), children before parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        const object_id id = (*it)->id();
        object_slot& sl = object_slots_[id.index];
        retired_.push_back(std::move(owned_[id.index]));
        sl.object = nullptr;
        ++sl.generation;
        free_slots_.push_back(id.index);
        --live_objects_;
    }
}

void scene::bury() {
    if (retired_.empty() && removed_.empty() && forgetting_.empty()) return;
    forget_components();
    // In the order they were retired (a vector's clear() promises none).
    for (auto& c : removed_) c.reset();
    removed_.clear();
    for (auto& o : retired_) o.reset();
    retired_.clear();
}

void scene::free_object(game_object& o) {
    const object_id id = o.id();
    // Off the lists at once: this may run inside a frame pass, so the callback lists keep their gaps.
    for (auto& c : o.components_) {
        free_handle_slot(*c);
        unlist_everywhere(*c, false);
    }
    object_slot& s = object_slots_[id.index];
    s.object = nullptr;
    ++s.generation; // handles to it now read as empty
    owned_[id.index].reset();
    free_slots_.push_back(id.index);
    --live_objects_;
}

void scene::apply_scene_load() {
    std::string name = std::move(pending_scene_);
    pending_scene_.clear();
    for (game_object* r : std::vector<game_object*>(roots_))
        if (!r->survives_scene_load() && resolve(r->id())) destroy_now(*r);
    scene_name_ = name;
    if (!content_) throw content_error("scene/" + name + ".json", 0, "there is no content to load scenes from");
    const json_doc& doc = content_->json("scene/" + name);
    if (!doc.root.is_object() || !doc.root.contains("objects") || !doc.root["objects"].is_array())
        throw content_error(doc.file, 1, "a scene is {\"objects\": [ ... ]}");
    for (std::size_t i = 0; i < doc.root["objects"].size(); ++i)
        instantiate_node(doc, "/objects/" + std::to_string(i), nullptr);
}

} // namespace engine
