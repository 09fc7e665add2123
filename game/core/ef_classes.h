#pragma once

namespace kolva {

// Registers the effect animation components (ef_burst, ef_pulse) for templates.
void register_ef_classes();

} // namespace kolva
