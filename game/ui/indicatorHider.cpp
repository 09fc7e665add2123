/*
 * Keeps the indicator layer inactive while some hider is enabled. The hiders share one static
 * list: enabling adds an entry and deactivates the layer, disabling removes it and reactivates the
 * layer once the list is empty.
 */
#include "game/ui/indicatorHider.h"

#include <algorithm>

#include "engine/scene/scene.h"
#include "game/util/verse.h"

namespace kolva {

std::vector<indicatorHider*> indicatorHider::ar_focus;

const engine::class_desc& indicatorHider::static_desc() {
    static const engine::class_desc d =
        engine::describe<indicatorHider>("indicatorHider").base<engine::component>().done();
    return d;
}

indicatorHider::~indicatorHider() { leave(); }

engine::game_object* indicatorHider::findLayer(const engine::scene& s) {
    if (engine::game_object* o = s.find(layerName)) return o;
    for (engine::game_object* root : s.roots())
        if (engine::game_object* o = verse::FindInAllChild(*root, layerName)) return o;
    return nullptr;
}

engine::game_object* indicatorHider::layer() {
    // Looked up once; again only if the layer it found has gone.
    if (!layer_) layer_ = findLayer(world());
    return layer_.get();
}

// Does nothing when this hider is not listed, so the destructor may call it again after
// on_disable.
void indicatorHider::leave() { std::erase(ar_focus, this); }

void indicatorHider::on_enable() {
    // Leaving first keeps a single entry per hider.
    leave();
    ar_focus.push_back(this);
    if (engine::game_object* o = layer()) o->set_active(false);
}

void indicatorHider::on_disable() {
    leave();
    if (!ar_focus.empty()) return;
    engine::game_object* o = layer();
    // A layer already due for destruction is not woken again.
    if (o && !o->is_destroy_pending()) o->set_active(true);
}

} // namespace kolva
