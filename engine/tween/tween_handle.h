#pragma once
// A handle to one tween; it reads as inactive once the tween has ended, was killed or lost its object.
#include <cstdint>

#include "engine/scene/object_ref.h"

namespace engine {

class tween_runner;

class tween_handle {
public:
    tween_handle() = default;
    tween_handle(tween_runner& runner, std::uint64_t id);

    // Still running, or waiting out its delay.
    bool active() const;
    // Ends it: with `complete` at its end value with its on_complete, else where it stands.
    void kill(bool complete = false) const;
    std::uint64_t id() const { return id_; }

private:
    ref<tween_runner> runner_;
    std::uint64_t id_ = 0;
};

} // namespace engine
