/*
 * Copies this element's enabling and disabling to the elements named in its list, looking each
 * path up again on every change.
 */
#include "game/ui/setActiveGroup.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace kolva {

const engine::class_desc& setActiveGroup::static_desc() {
    static const engine::class_desc d = engine::describe<setActiveGroup>("setActiveGroup")
                                            .base<engine::component>()
                                            .field("ar_gbj", &setActiveGroup::ar_gbj)
                                            .done();
    return d;
}

// A path leading to this element itself is skipped silently. Without a parent nothing can be
// found, so each path is logged as an error.
void setActiveGroup::setAll(bool on) {
    engine::game_object* from = object().parent();
    for (const std::string& path : ar_gbj) {
        engine::game_object* o = from ? from->find(path) : nullptr;
        if (o && o != &object())
            o->set_active(on);
        else if (!o)
            engine::log_error(object().path() + ": setActiveGroup names no element \"" + path + "\"");
    }
}

} // namespace kolva
