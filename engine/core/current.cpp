/*
 * Bumps the generation that empties current instances, then runs the registered resets.
 */
#include "engine/core/current.h"

#include <vector>

namespace engine {
namespace detail {
std::uint32_t statics_generation = 0;
} // namespace detail

namespace {
std::vector<void (*)()>& resets() {
    // Built on first use, so registrations during static initialisation find it ready.
    static std::vector<void (*)()> r;
    return r;
}
} // namespace

void on_reset_statics(void (*reset)()) { resets().push_back(reset); }

void reset_statics() {
    ++detail::statics_generation;
    for (auto* reset : resets()) reset();
}

} // namespace engine
