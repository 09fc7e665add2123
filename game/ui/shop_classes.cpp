#include "engine/scene/describe.h"
#include "game/game_classes.h"
#include "game/ui/pop_storeConfirm.h"
#include "game/ui/ui_screenLoading.h"

namespace kolva {

void register_shop_classes() {
    using engine::class_registry;
    class_registry::add(ui_screenLoading::static_desc());
    class_registry::add(pop_storeConfirm::static_desc());
}

} // namespace kolva
