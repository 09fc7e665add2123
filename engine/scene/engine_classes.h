#pragma once

namespace engine {
// Adds the engine's own component classes (colliders, bodies, ...) to the class registry, so templates can
// name them. Safe to call more than once.
void register_engine_classes();
} // namespace engine
