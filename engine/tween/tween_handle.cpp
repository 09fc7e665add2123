/*
 * Forwards each query and kill to the runner by tween id; where the runner reference yields null,
 * active() is false and kill() does nothing.
 */
#include "engine/tween/tween_handle.h"

#include "engine/scene/game_object.h"
#include "engine/tween/tween_runner.h"

namespace engine {

tween_handle::tween_handle(tween_runner& runner, std::uint64_t id) : runner_(&runner), id_(id) {}

bool tween_handle::active() const {
    tween_runner* r = runner_.get();
    return r && r->is_running(id_);
}

void tween_handle::kill(bool complete) const {
    if (tween_runner* r = runner_.get()) r->kill(id_, complete);
}

} // namespace engine
