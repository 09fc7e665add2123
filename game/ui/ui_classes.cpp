#include "engine/scene/describe.h"
#include "engine/widgets/widget_classes.h"
#include "game/game_classes.h"
#include "game/ui/Panel.h"
#include "game/ui/bt_openUi.h"
#include "game/ui/pop_message.h"
#include "game/ui/ui_dialog.h"
#include "game/ui/ui_dialog_arena.h"
#include "game/ui/ui_dialog_dungeon.h"
#include "game/ui/ui_gameOver.h"
#include "game/ui/ui_lang.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_setChar.h"
#include "game/ui/ui_setName.h"

namespace kolva {

void register_ui_classes() {
    using engine::class_registry;
    // The screens are built of the engine's widgets.
    engine::register_widget_classes();
    class_registry::add(ui_manager::static_desc());
    class_registry::add(pop_message::static_desc());
    class_registry::add(ui_dialog::static_desc());
    class_registry::add(ui_dialog_arena::static_desc());
    class_registry::add(ui_dialog_dungeon::static_desc());
    class_registry::add(Panel::static_desc());
    class_registry::add(ui_gameOver::static_desc());
    class_registry::add(ui_setChar::static_desc());
    class_registry::add(ui_setName::static_desc());
    class_registry::add(ui_lang::static_desc());
    class_registry::add(bt_openUi::static_desc());
}

} // namespace kolva
