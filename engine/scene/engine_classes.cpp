#include "engine/scene/engine_classes.h"

#include "engine/scene/describe.h"

namespace engine {

// Each engine component class that content may name is listed here once.
void register_engine_classes() {
}

} // namespace engine
