/*
 * Adds the descriptions of the skin components, and of the listeners, speaker and effects class
 * beside them, to the engine's class registry in one call; a further class of this group needs its
 * own line here.
 */
#include "engine/scene/describe.h"
#include "game/core/animationEventListener.h"
#include "game/core/animationEventListener_smith.h"
#include "game/core/ef.h"
#include "game/core/heroSkin.h"
#include "game/core/skinPose.h"
#include "game/core/skinSpeaker.h"
#include "game/core/unitSkin.h"
#include "game/game_classes.h"

namespace kolva {

void register_skin_classes() {
    using engine::class_registry;
    class_registry::add(unitSkin::static_desc());
    class_registry::add(heroSkin::static_desc());
    class_registry::add(animationEventListener::static_desc());
    class_registry::add(animationEventListener_smith::static_desc());
    class_registry::add(skinSpeaker::static_desc());
    class_registry::add(ef::static_desc());
    class_registry::add(skinPose::static_desc());
}

} // namespace kolva
