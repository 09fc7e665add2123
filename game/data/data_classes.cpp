/*
 * Makes the data classes known by their descriptions: two go to the engine's class registry and
 * the record types to xmlUtil, so a new record type for the tables is added to the second group.
 */
#include "engine/scene/describe.h"
#include "game/core/stats.h"
#include "game/data/DataBase.h"
#include "game/data/equip.h"
#include "game/data/food.h"
#include "game/data/inven.h"
#include "game/data/saveableDef.h"
#include "game/data/xmlUtil.h"
#include "game/game_classes.h"

namespace kolva {

void register_data_classes() {
    using engine::class_registry;
    class_registry::add(DataBase::static_desc());
    class_registry::add(inven::static_desc());

    // Records the definition tables may name.
    xmlUtil::addClass<saveableDef>();
    xmlUtil::addClass<equip>();
    xmlUtil::addClass<food>();
    xmlUtil::addClass<stats>();
}

} // namespace kolva
