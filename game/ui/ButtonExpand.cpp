/*
 * Follows one touch at a time from its press on the element to its release, running the OnDown and
 * OnUp actions on the way. The touch's serial is kept in pressed_ between frames, and run()
 * resolves each action by scene path every time it is called.
 */
#include "game/ui/ButtonExpand.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/widgets/rect_layout.h"
#include "engine/widgets/widget_input.h"

namespace kolva {

const engine::class_desc& ButtonExpand::static_desc() {
    static const engine::class_desc d = engine::describe<ButtonExpand>("ButtonExpand")
                                            .base<engine::component>()
                                            .field("OnDown", &ButtonExpand::OnDown)
                                            .field("OnUp", &ButtonExpand::OnUp)
                                            .done();
    return d;
}

const engine::class_desc& deemBgOversize::static_desc() {
    static const engine::class_desc d =
        engine::describe<deemBgOversize>("deemBgOversize").base<engine::component>().done();
    return d;
}

namespace {
// Walks up the parents, so a hit on a child, such as a label, counts as a hit on the element.
bool under(const engine::game_object* hit, const engine::game_object& me) {
    for (const engine::game_object* o = hit; o; o = o->parent())
        if (o == &me) return true;
    return false;
}
} // namespace

void ButtonExpand::on_update() {
    for (const engine::touch& t : world().input().touches()) {
        // While pressed_ is set, further touches are ignored until the first one ends.
        if (!pressed_ && t.began && under(engine::hit_test(world(), t.start_reference), object())) {
            pressed_ = t.serial;
            run(OnDown);
        }
        // Tested in the same pass as the press, so a touch that begins and ends within one frame
        // runs both lists.
        if (pressed_ == t.serial && t.phase == engine::touch_phase::ended) {
            pressed_ = 0;
            run(OnUp);
        }
    }
    // A touch that disappears without an ended phase still gets its OnUp.
    if (pressed_ && !world().input().find_touch(pressed_)) {
        pressed_ = 0;
        run(OnUp);
    }
}

void ButtonExpand::run(const std::vector<std::string>& actions) {
    for (const std::string& a : actions) {
        // Splits at the last colon, so "a:b:go" means operation "go" on path "a:b".
        const auto colon = a.rfind(':');
        if (colon == std::string::npos) {
            engine::log_error(object().path() + ": ButtonExpand action \"" + a + "\" is not \"path:operation\"");
            continue;
        }
        engine::game_object* target = world().find(a.substr(0, colon));
        const std::string op = a.substr(colon + 1);
        bool described = false;
        if (target)
            for (const auto& c : target->components())
                if (c->desc().find_op(op)) described = true;
        if (!described) {
            engine::log_error(object().path() + ": ButtonExpand action \"" + a + "\" reaches no such operation");
            continue;
        }
        target->invoke(op);
    }
}

void deemBgOversize::on_create() {
    if (engine::rect_layout* r = get_component<engine::rect_layout>()) r->size_delta = {300, 300};
}

} // namespace kolva
