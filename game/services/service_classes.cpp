#include "engine/scene/describe.h"
#include "game/flow/intro_clip.h"
#include "game/flow/splash_main.h"
#include "game/game_classes.h"
#include "game/services/ads_manager.h"
#include "game/services/item_adReward.h"
#include "game/services/offerwall_manager.h"
#include "game/services/purchase_manager.h"
#include "game/services/rewardIsReadyChecker.h"
#include "game/services/ui_testAd.h"
#include "game/ui/Billboard.h"
#include "game/ui/ButtonExpand.h"
#include "game/ui/androidOnly.h"
#include "game/ui/setActiveGroup.h"
#include "game/ui/tx_version.h"
#include "game/ui/ui_option.h"
#include "game/ui/ui_pointerState.h"
#include "game/ui/urlLink.h"

namespace kolva {

void register_service_classes() {
    using engine::class_registry;
    class_registry::add(purchase_manager::static_desc());
    class_registry::add(ads_manager::static_desc());
    class_registry::add(rewardIsReadyChecker::static_desc());
    class_registry::add(item_adReward::static_desc());
    class_registry::add(offerwall_manager::static_desc());
    class_registry::add(ui_testAd::static_desc());
}

void register_platform_classes() {
    using engine::class_registry;
    class_registry::add(splash_main::static_desc());
    class_registry::add(intro_clip::static_desc());
    class_registry::add(ui_option::static_desc());
    class_registry::add(tx_version::static_desc());
    class_registry::add(ui_pointerState::static_desc());
    class_registry::add(androidOnly::static_desc());
    class_registry::add(iosOnly::static_desc());
    class_registry::add(urlLink::static_desc());
    class_registry::add(urlLink_platform::static_desc());
    class_registry::add(setActiveGroup::static_desc());
    class_registry::add(Billboard::static_desc());
    class_registry::add(ButtonExpand::static_desc());
    class_registry::add(deemBgOversize::static_desc());
}

} // namespace kolva
