#pragma once
// The scene's tweens. One runner per scene, on a root object "tween_runner" made on first use; it goes with
// the scene (a scene load ends every tween with the objects they animate).
//
// Where tweens advance: in the runner's frame callback (step 3 of the frame). It runs after the frame
// callbacks of components made before the runner and before every routine and late callback, so a routine
// waiting the length of a tween sees it at its end, and the camera sees this frame's moves. A tween made
// during a frame first advances on the next one; one made between frames, on the next frame. Scaled tweens
// count the frame's scaled time (nothing at time scale 0), real-time ones its real time.
//
// A tween whose object is gone is dropped silently: it never touches the dead object and calls nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "engine/tween/tween_track.h"

namespace engine {

class tween_runner : public component {
    KOLVA_COMPONENT(tween_runner)
public:
    // The scene's runner, made on first use.
    static tween_runner& of(scene& s);
    // The scene's runner, or nullptr while there is none.
    static tween_runner* find(const scene& s);

    // Takes a new tween and begins it at once unless it has a delay (a new shake first completes the
    // running shake of its kind on its object). Returns its id.
    std::uint64_t add(std::unique_ptr<tween_track> track);
    bool is_running(std::uint64_t id) const;
    // Ends the tween: with `complete` at its end value with its on_complete, else where it stands.
    void kill(std::uint64_t id, bool complete);
    // Ends every tween animating or bound to the object; returns how many.
    int kill_target(object_id target, bool complete);
    // Tweens still running (delayed ones included), in all or on one object.
    std::size_t count() const;
    std::size_t count_on(object_id target) const;

    void on_update() override;

private:
    void replace_shakes_like(const tween_track& t);
    void compact();

    std::vector<std::unique_ptr<tween_track>> tracks_; // in the order they were made
    std::uint64_t next_id_ = 1;
    int stepping_ = 0; // passes under way; finished tracks are dropped when none is
};

} // namespace engine
