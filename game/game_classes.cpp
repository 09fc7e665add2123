#include "game/game_classes.h"

#include "engine/anim/anim_classes.h"
#include "engine/scene/describe.h"
#include "engine/scene/engine_classes.h"
#include "game/core/util.h"
#include "game/flow/game.h"
#include "game/ui/pop_message.h"

namespace kolva {

// Each game class that content may name is listed once, in its area's list.
void register_game_classes() {
    engine::register_engine_classes();
    engine::register_anim_classes();
    using engine::class_registry;
    class_registry::add(game::static_desc());
    class_registry::add(util::static_desc());
    class_registry::add(pop_message::static_desc());
    register_data_classes();
    register_local_classes();
    register_unit_classes();
    register_field_classes();
    register_skin_classes();
    register_audio_classes();
    register_town_classes();
    register_player_classes();
    register_ai_classes();
    register_ui_classes();
    register_shop_classes();
    register_service_classes();
}

} // namespace kolva
