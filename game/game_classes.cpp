#include "game/game_classes.h"

#include "engine/anim/anim_classes.h"
#include "engine/scene/describe.h"
#include "engine/scene/engine_classes.h"
#include "engine/widgets/text_element.h"
#include "game/core/stats.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/equip.h"
#include "game/data/food.h"
#include "game/data/inven.h"
#include "game/data/saveableDef.h"
#include "game/data/xmlUtil.h"
#include "game/flow/game.h"
#include "game/local/localStr.h"
#include "game/local/local_3d_tx.h"
#include "game/local/local_lang_bt.h"
#include "game/local/local_ui_font.h"
#include "game/local/local_ui_tm.h"
#include "game/local/local_ui_tx.h"
#include "game/ui/pop_message.h"

namespace kolva {

// Each game class that content may name is listed here once: components for templates and scenes, records
// for the definition tables.
void register_game_classes() {
    engine::register_engine_classes();
    engine::register_anim_classes();
    using engine::class_registry;
    class_registry::add(engine::text_element::static_desc());
    class_registry::add(game::static_desc());
    class_registry::add(util::static_desc());
    class_registry::add(DataBase::static_desc());
    class_registry::add(inven::static_desc());
    class_registry::add(pop_message::static_desc());
    class_registry::add(localStr::static_desc());
    class_registry::add(local_ui_tx::static_desc());
    class_registry::add(local_3d_tx::static_desc());
    class_registry::add(local_ui_tm::static_desc());
    class_registry::add(local_ui_font::static_desc());
    class_registry::add(local_lang_bt::static_desc());

    xmlUtil::addClass<saveableDef>();
    xmlUtil::addClass<equip>();
    xmlUtil::addClass<food>();
    xmlUtil::addClass<stats>();
}

} // namespace kolva
