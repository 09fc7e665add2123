/*
 * Makes the classes of the screens known to the engine and lists the values that bound texts may
 * read besides described fields. register_ui_classes first registers the engine's widgets, then
 * adds the description of each game class to class_registry, and last calls register_bound_values.
 * The two lists serve different lookups: the registry holds component classes, while bound_value
 * ties a class and a member name to a way of reading the value. A new screen class joins the first
 * list, together with its include.
 */
#include "engine/scene/describe.h"
#include "engine/widgets/widget_classes.h"
#include "game/core/obj.h"
#include "game/core/unit.h"
#include "game/data/DataBase.h"
#include "game/flow/game.h"
#include "game/game_classes.h"
#include "game/ui/Panel.h"
#include "game/ui/androidEscapeBt.h"
#include "game/ui/androidEscapeFunc.h"
#include "game/ui/androidEscapeGbj.h"
#include "game/ui/androidEscapeQuitOpen.h"
#include "game/ui/bound_value.h"
#include "game/ui/bt_openUi.h"
#include "game/ui/indicatorHider.h"
#include "game/ui/list_item.h"
#include "game/ui/pop_equip_info.h"
#include "game/ui/pop_message.h"
#include "game/ui/tx_custom.h"
#include "game/ui/tx_custom_base.h"
#include "game/ui/tx_custom_update.h"
#include "game/ui/tx_dmg.h"
#include "game/ui/tx_indicator.h"
#include "game/ui/ui_access.h"
#include "game/ui/ui_charPreview.h"
#include "game/ui/ui_dialog.h"
#include "game/ui/ui_dialog_arena.h"
#include "game/ui/ui_dialog_dungeon.h"
#include "game/ui/ui_fitBox.h"
#include "game/ui/ui_floorLabel.h"
#include "game/ui/ui_gameOver.h"
#include "game/ui/ui_hudContrast.h"
#include "game/ui/ui_inven.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_lang.h"
#include "game/ui/ui_log.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_quit.h"
#include "game/ui/ui_setChar.h"
#include "game/ui/ui_setName.h"
#include "game/ui/ui_shop.h"
#include "game/ui/ui_standings.h"
#include "game/ui/ui_status.h"
#include "game/ui/ui_subInfo.h"
#include "game/ui/ui_wallet.h"
#include "game/ui/ui_xpBar.h"

#include "game/ui/ui_controls.h"
#include "game/ui/ui_focus.h"

namespace kolva {

namespace {
// What bound texts may read besides described fields.
void register_bound_values() {
    using k = bound_value::kind;
    // Here the class comes from the member pointer, so no description is passed. All the entries
    // in this function are properties, which a bound text reaches with the memberType "property".
    bound_value::add(k::property, "scaleLv", &obj::scaleLv);
    bound_value::add(k::property, "hp", &unit::hp);
    // The count is static, so the class cannot be taken from a member pointer: the description is
    // given explicitly and the reader ignores the object it is handed. It runs at each read, so a
    // text gets the current count and not the one at registration.
    bound_value::add(game::static_desc(), k::property, "killCount", [](const void*) { return game::killCount; });
    bound_value::add(game::static_desc(), k::property, "reviveCount",
                     [](const void*) { return game::reviveCount; });
    // DataBase values are read through static functions in the same way. DataBase and game appear
    // here only as the owners of values; register_ui_classes does not add them to the registry.
    bound_value::add(DataBase::static_desc(), k::property, "gold", [](const void*) { return DataBase::gold(); });
    bound_value::add(DataBase::static_desc(), k::property, "dia", [](const void*) { return DataBase::dia(); });
    // The names "gold" and "dia" are registered for DataBase and for ui_wallet. The entries differ
    // by class, so the component a text is bound to decides which of the two it reads.
    bound_value::add(k::property, "gold", &ui_wallet::gold);
    bound_value::add(k::property, "dia", &ui_wallet::dia);
    bound_value::add(DataBase::static_desc(), k::property, "arenaStep",
                     [](const void*) { return DataBase::arenaStep(); });
    bound_value::add(DataBase::static_desc(), k::property, "playerName",
                     [](const void*) { return DataBase::playerName(); });
}
} // namespace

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
    class_registry::add(ui_focus::static_desc());
    class_registry::add(ui_controls::static_desc());
    class_registry::add(bt_openUi::static_desc());
    class_registry::add(ui_quit::static_desc());
    // The inventory, the item pop-up, the shop's tab bar and the wallet.
    class_registry::add(ui_item::static_desc());
    class_registry::add(list_item::static_desc());
    class_registry::add(ui_inven::static_desc());
    class_registry::add(pop_equip_info::static_desc());
    class_registry::add(ui_shop::static_desc());
    class_registry::add(ui_wallet::static_desc());
    // The back key.
    class_registry::add(androidEscapeBt::static_desc());
    class_registry::add(androidEscapeFunc::static_desc());
    class_registry::add(androidEscapeGbj::static_desc());
    class_registry::add(androidEscapeQuitOpen::static_desc());
    // The heads-up display and the floating texts.
    class_registry::add(ui_status::static_desc());
    class_registry::add(ui_subInfo::static_desc());
    class_registry::add(ui_log::static_desc());
    class_registry::add(ui_xpBar::static_desc());
    class_registry::add(ui_floorLabel::static_desc());
    class_registry::add(ui_standings::static_desc());
    class_registry::add(ui_fitBox::static_desc());
    class_registry::add(ui_charPreview::static_desc());
    // Both floating texts derive from tx_world, which has no entry of its own here: its co_show is
    // pure virtual, so no object of that class can be made.
    class_registry::add(tx_dmg::static_desc());
    class_registry::add(tx_indicator::static_desc());
    // The base is a complete component and is registered beside its derived classes, so content
    // can use it directly.
    class_registry::add(tx_custom_base::static_desc());
    class_registry::add(tx_custom::static_desc());
    // Calls the base's check every frame, so its text follows the value without anyone asking for
    // a refresh.
    class_registry::add(tx_custom_update::static_desc());
    class_registry::add(indicatorHider::static_desc());
    // The accessibility page and the high-contrast HUD.
    class_registry::add(ui_access::static_desc());
    // ui_access::contrastToggle calls this class's refreshAll after changing the option.
    class_registry::add(ui_hudContrast::static_desc());
    register_bound_values();
}

} // namespace kolva
