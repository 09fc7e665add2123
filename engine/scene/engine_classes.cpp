#include "engine/scene/engine_classes.h"

#include "engine/scene/box_collider.h"
#include "engine/scene/circle_collider.h"
#include "engine/scene/describe.h"
#include "engine/scene/look.h"
#include "engine/scene/rigidbody.h"

namespace engine {

// Each engine component class that content may name is listed here once.
void register_engine_classes() {
    class_registry::add(rigidbody::static_desc());
    class_registry::add(circle_collider::static_desc());
    class_registry::add(box_collider::static_desc());
    class_registry::add(look::static_desc());
}

} // namespace engine
