/*
 * Picks the screen the focus may move in: the one drawn last among the active objects of two
 * shared lists. find_scope() gathers the candidates, draw_key() turns each one's place in the
 * scene into a list of numbers, and the greatest list wins. Without a candidate the result is
 * null.
 */
#include "game/ui/ui_focus.h"

#include <vector>

#include "engine/scene/scene.h"
#include "engine/widgets/screen_canvas.h"
#include "game/ui/androidEscapeBase.h"
#include "game/ui/indicatorHider.h"

namespace kolva {

const engine::class_desc& ui_focus::static_desc() {
    static const engine::class_desc d = engine::describe<ui_focus>("ui_focus").base<engine::focus_ring>().done();
    return d;
}

namespace {

// Where an element comes in the drawing of the screens: its canvas's order, then its place among the scene's
// roots and each ancestor's children. A later key draws later; a child follows its parent.
std::vector<int> draw_key(const engine::game_object& o, const engine::scene& s) {
    std::vector<int> path;
    const engine::game_object* at = &o;
    int canvas_order = 0;
    bool canvas_seen = false;
    for (; at->parent(); at = at->parent()) {
        const auto& kids = at->parent()->children();
        int i = 0;
        while (i < static_cast<int>(kids.size()) && kids[static_cast<std::size_t>(i)] != at) ++i;
        path.push_back(i);
        // The nearest canvas, on the element or above it, sets the order; those further up are
        // ignored.
        if (!canvas_seen)
            if (const auto* c = at->get_component<engine::screen_canvas>())
                canvas_order = c->sort_order, canvas_seen = true;
    }
    // The loop ends at the root without testing it, so a canvas there is looked for here.
    if (!canvas_seen)
        if (const auto* c = at->get_component<engine::screen_canvas>()) canvas_order = c->sort_order;
    const auto& roots = s.roots();
    int r = 0;
    while (r < static_cast<int>(roots.size()) && roots[static_cast<std::size_t>(r)] != at) ++r;
    path.push_back(r);
    path.push_back(canvas_order);
    // Gathered from the element upwards, then reversed: canvas order, root index, child indices
    // going down. {0, 2, 1} is greater than {0, 2}, as a longer list with the same start compares
    // greater, which puts a child above its parent.
    return {path.rbegin(), path.rend()};
}

} // namespace

engine::game_object* ui_focus::find_scope(engine::scene& s) {
    std::vector<engine::game_object*> shown;
    for (const engine::object_ref& e : androidEscapeBase::ar_focus)
        if (engine::game_object* o = e.get(); o && o->active_in_hierarchy()) shown.push_back(o);
    for (indicatorHider* h : indicatorHider::ar_focus)
        if (h->object().active_in_hierarchy()) shown.push_back(&h->object());
    engine::game_object* top = nullptr;
    std::vector<int> top_key;
    for (engine::game_object* o : shown) {
        // An object can be on both lists.
        if (o == top) continue;
        std::vector<int> key = draw_key(*o, s);
        if (!top || key > top_key) top = o, top_key = std::move(key);
    }
    return top;
}

} // namespace kolva
