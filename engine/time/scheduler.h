#pragma once
// Owns the running routines of one scene and resumes them at the frame's documented points.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/time/clock.h"
#include "engine/time/routine.h"

namespace engine {

using routine_id = std::uint64_t;

// The scheduler's record of one started routine (its outermost coroutine and the one to resume).
struct routine_slot {
    routine_id id = 0;
    const void* owner = nullptr;
    routine::handle_type root = nullptr;
    std::coroutine_handle<> current = nullptr; // the innermost awaiting coroutine
    wait_kind wait = wait_kind::none;
    double deadline = 0;
    std::uint64_t since = 0; // frame or step counter when it began to wait
    std::function<bool()> condition;
    bool running = false;
    bool dead = false;
    scheduler* owner_scheduler = nullptr;
};

class scheduler {
public:
    explicit scheduler(const game_clock& clock) : clock_(clock) {}
    ~scheduler();
    scheduler(const scheduler&) = delete;
    scheduler& operator=(const scheduler&) = delete;

    // Runs the routine at once up to its first wait; returns 0 when it finished without waiting.
    routine_id start(routine r, const void* owner);
    // Destroys the routine's frame at once (or right after it suspends, when it stops itself).
    void stop(routine_id id);
    void stop_owned_by(const void* owner);
    bool is_running(routine_id id) const;
    std::size_t count() const;
    std::size_t count_owned_by(const void* owner) const;

    // The frame's resume points.
    void resume_frame();        // next frame, scaled and real seconds, conditions
    void resume_fixed_step();   // next physics step
    void resume_end_of_frame(); // end of frame

    const game_clock& clock() const { return clock_; }
    // The phase counters the awaitables record, so a wait begun during a phase is not resumed in it.
    std::uint64_t frame_tick() const { return frame_tick_; }
    std::uint64_t fixed_tick() const { return fixed_tick_; }
    std::uint64_t end_tick() const { return end_tick_; }
    // What the awaitables call to make a routine wait (or stop waiting): keeps the count of each kind of wait.
    void set_wait(routine_slot& s, wait_kind kind) {
        --waiting_[static_cast<std::size_t>(s.wait)];
        ++waiting_[static_cast<std::size_t>(kind)];
        s.wait = kind;
    }

private:
    template <class Due> void resume_where(const Due& due); // a template: the test is inlined into the loop
    void destroy(routine_slot& slot);
    // Drops the destroyed slots once they are a quarter of all (a pass over every slot); `now` drops them at once.
    void compact(bool now = false);
    std::size_t waiting(wait_kind kind) const { return waiting_[static_cast<std::size_t>(kind)]; }

    const game_clock& clock_;
    std::vector<std::unique_ptr<routine_slot>> slots_; // in start order
    std::vector<std::unique_ptr<routine_slot>> spare_; // dropped slots kept for the next starts
    // Routines not yet destroyed, by owner (stopping an owner's routines asks here before it looks at every slot).
    std::unordered_map<const void*, std::uint32_t> owned_;
    std::size_t destroyed_ = 0; // destroyed slots still in slots_
    std::size_t waiting_[static_cast<std::size_t>(wait_kind::condition) + 1] = {}; // routines by wait kind
    routine_id next_id_ = 1;
    std::uint64_t frame_tick_ = 0, fixed_tick_ = 0, end_tick_ = 0;
    int depth_ = 0; // resume phases under way; compaction waits until none
};

} // namespace engine
