/*
 * Writes a floor portal's label once at the start and passes a later move() on to the map. Both
 * get their dungeon from map(), which may return null: on_start() then labels as if on floor 1,
 * while move() logs an error and changes nothing.
 */
#include "game/flow/portal.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "game/flow/dungeon.h"
#include "game/local/localStr.h"
#include "game/util/verse.h"

namespace kolva {

const engine::class_desc& portal::static_desc() {
    static const engine::class_desc d = engine::describe<portal>("portal")
                                            .base<item>()
                                            .reference("tx_name", &portal::tx_name)
                                            .field("portalType", &portal::portalType)
                                            .op("move", &portal::move)
                                            .done();
    return d;
}

dungeon* portal::map() const {
    // A dungeon among the parents wins over the current one.
    if (dungeon* d = object().get_component_in_parent<dungeon>()) return d;
    return dungeon::instance;
}

void portal::on_start() {
    const dungeon* d = map();
    const int floor = d ? d->floor : 1;
    // With a maxFloor of 5, floor 4 still shows its next portal and floor 5 hides it; the return
    // leaves the label untouched.
    if (portalType == en_portalType::next && floor > dungeon::maxFloor - 1) {
        object().set_active(false);
        return;
    }
    engine::text_element* label = tx_name.get();
    if (!label) return;
    if (portalType == en_portalType::next)
        label->text = verse::Param("{0} {1}", localStr::getStr("area"), floor + 1);
    else if (floor <= 1)
        label->text = localStr::getStr("town");
    else
        label->text = verse::Param("{0} {1}", localStr::getStr("area"), floor - 1);
}

void portal::move() {
    dungeon* d = map();
    if (!d) {
        engine::log_error("portal " + object().path() + ": not on a map");
        return;
    }
    if (portalType == en_portalType::next)
        d->moveToNextLv();
    else
        d->moveToPrevLv();
}

} // namespace kolva
