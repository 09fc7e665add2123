/*
 * Adds the descriptions of the burst and pulse components to the engine's class registry;
 * register_field_classes calls it as its last step.
 */
#include "game/core/ef_classes.h"

#include "engine/scene/describe.h"
#include "game/core/ef_burst.h"
#include "game/core/ef_pulse.h"

namespace kolva {

void register_ef_classes() {
    using engine::class_registry;
    class_registry::add(ef_burst::static_desc());
    class_registry::add(ef_pulse::static_desc());
}

} // namespace kolva
