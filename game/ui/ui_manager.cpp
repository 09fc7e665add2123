/*
 * Finds screens by path and shows, hides or calls them, mostly through static functions that share
 * box_ui as their root. getGbj is the common way in: it resolves the path and logs a failure, so
 * its callers only test for null. Before a manager's on_create has set the root, and after its
 * end, lookups log an error and do nothing. The position marker is separate, run by the live
 * instance with a routine that hides it again.
 */
#include "game/ui/ui_manager.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/routine.h"

namespace kolva {

engine::current<ui_manager> ui_manager::instance;
engine::object_ref ui_manager::box_ui;

const engine::class_desc& ui_manager::static_desc() {
    static const engine::class_desc d = engine::describe<ui_manager>("ui_manager")
                                            .base<engine::component>()
                                            .reference("custom_box_ui", &ui_manager::custom_box_ui)
                                            .reference("gbj_ef_point", &ui_manager::gbj_ef_point)
                                            .field("ef_point_hideTime", &ui_manager::ef_point_hideTime)
                                            .op("open", &ui_manager::openByName)
                                            .op("close", &ui_manager::closeByName)
                                            .done();
    return d;
}

ui_manager::~ui_manager() {
    // box_ui is shared by all managers, so only the one that is still current may clear it;
    // otherwise an older manager's end would take the root from its successor.
    if (instance == this) {
        instance = nullptr;
        box_ui.reset();
    }
}

void ui_manager::on_create() {
    instance = this;
    box_ui = custom_box_ui ? custom_box_ui.get() : &object();
    if (engine::game_object* marker = gbj_ef_point.get()) marker->set_active(false);
}

void ui_manager::on_destroy() {
    if (instance == this) {
        instance = nullptr;
        box_ui.reset();
    }
}

engine::game_object* ui_manager::resolve(engine::game_object* root, std::string_view path) {
    engine::game_object* at = root;
    // For "basic/gameOver" the first round finds basic and cuts the path to "gameOver", and the
    // second finds that below it and stops. A name without a match makes the pointer null, which
    // ends the loop and is returned.
    while (at) {
        const auto slash = path.find('/');
        at = at->find_child(path.substr(0, slash));
        // This must come before the cut: npos + 1 wraps to 0, so nothing would be removed and the
        // last name would be looked for again beneath itself.
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at;
}

engine::game_object* ui_manager::getGbj(std::string_view path) {
    engine::game_object* root = box_ui.get();
    if (!root) {
        engine::log_error("no screen tree to find \"" + std::string(path) + "\" in");
        return nullptr;
    }
    engine::game_object* o = resolve(root, path);
    if (!o) engine::log_error("no screen at \"" + std::string(path) + "\" below " + root->path());
    return o;
}

void ui_manager::control(std::string_view path, bool bl_active) {
    if (engine::game_object* o = getGbj(path)) o->set_active(bl_active);
}

bool ui_manager::isOpen(std::string_view path) {
    // The lookup logs an unknown path, so asking about a screen that may not exist leaves an error
    // in the log.
    engine::game_object* o = getGbj(path);
    return o && o->active_in_hierarchy();
}

bool ui_manager::invokeOn(engine::game_object& o, std::string_view op, const engine::call_arg& arg) {
    bool found = false;
    for (const auto& c : o.components())
        if (c->desc().find_op(op)) found = true;
    // One invoke on the object follows the search, however many components matched, so the
    // component list is not being walked while the operation runs.
    if (found) o.invoke(op, arg);
    return found;
}

void ui_manager::control_sendMessage(std::string_view path, std::string_view func) {
    engine::game_object* o = getGbj(path);
    if (o && !invokeOn(*o, func))
        engine::log_error("the screen \"" + std::string(path) + "\" has no operation \"" + std::string(func) +
                          "\"");
}

namespace {
// Depth first, the element before its children; the objects are gathered first so a call may change the tree.
void gather(engine::game_object& o, std::vector<engine::object_ref>& out) {
    out.emplace_back(&o);
    for (engine::game_object* c : o.children()) gather(*c, out);
}
} // namespace

void ui_manager::control_Broadcast(std::string_view path, std::string_view func) {
    engine::game_object* root = getGbj(path);
    if (!root) return;
    // References are kept instead of plain pointers and looked up right before their turn, so an
    // entry that no longer yields an object is skipped.
    std::vector<engine::object_ref> all;
    gather(*root, all);
    // In the loop invokeOn stands left of the ||; the other way round, the first success would
    // stop the remaining objects from being called.
    bool any = false;
    for (const auto& r : all)
        if (engine::game_object* o = r.get()) any = invokeOn(*o, func) || any;
    if (!any)
        engine::log_error("nothing at or below the screen \"" + std::string(path) + "\" has an operation \"" +
                          std::string(func) + "\"");
}

void ui_manager::ef_point(engine::vec3 pos) {
    ui_manager* m = instance;
    if (!m) return;
    engine::game_object* marker = m->gbj_ef_point.get();
    if (!marker) return;
    // A hide still pending from an earlier call would cut the new showing short: with 1.5 seconds,
    // a second call after 1 second would lose its marker 0.5 seconds later.
    if (m->cor_efPoint) m->stop_routine(m->cor_efPoint);
    m->cor_efPoint = 0;
    marker->set_position(pos);
    marker->set_active(false);
    marker->set_active(true);
    m->cor_efPoint = m->start_routine(m->co_hideEfPoint(m->ef_point_hideTime));
}

engine::routine ui_manager::co_hideEfPoint(float seconds) {
    co_await engine::wait_seconds(seconds);
    // The id is cleared once the wait is over, so a later ef_point does not try to stop a routine
    // that has done its work.
    cor_efPoint = 0;
    if (engine::game_object* marker = gbj_ef_point.get()) marker->set_active(false);
}

} // namespace kolva
