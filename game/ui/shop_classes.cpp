/*
 * Adds the class descriptions of the loading screen, the shop's lists and pop-ups and the spinner
 * to the engine's class registry. Each description is a static built on its first request, so this
 * call may be what builds it.
 */
#include "engine/scene/describe.h"
#include "game/game_classes.h"
#include "game/ui/list_shop_chest.h"
#include "game/ui/list_shop_dia.h"
#include "game/ui/list_shop_gold.h"
#include "game/ui/pop_gacha.h"
#include "game/ui/pop_gachaHistory.h"
#include "game/ui/pop_storeConfirm.h"
#include "game/ui/rotate.h"
#include "game/ui/ui_screenLoading.h"

namespace kolva {

void register_shop_classes() {
    using engine::class_registry;
    class_registry::add(ui_screenLoading::static_desc());
    class_registry::add(pop_storeConfirm::static_desc());
    class_registry::add(list_shop_chest::static_desc());
    class_registry::add(list_shop_gold::static_desc());
    class_registry::add(list_shop_dia::static_desc());
    class_registry::add(pop_gacha::static_desc());
    class_registry::add(pop_gachaHistory::static_desc());
    class_registry::add(rotate::static_desc());
}

} // namespace kolva
