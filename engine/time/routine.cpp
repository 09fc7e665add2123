/*
 * Runs coroutines in timed steps. scheduler::start puts a routine's frame into a slot and runs it
 * at once up to its first wait; the awaitables park the innermost coroutine in that slot, and the
 * three resume passes later continue the slots that are due. An awaited routine shares the slot of
 * the outer one and returns to it through final_awaiter. The clock's frame and fixed_steps must
 * have advanced before resume_frame and resume_fixed_step, as a wait is due only once the counter
 * has passed its recorded value. Finished slots are marked dead first and swept by compact later.
 */
#include "engine/time/routine.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/time/scheduler.h"

namespace engine {

// ---- routine ----

routine& routine::operator=(routine&& o) noexcept {
    // Without this test a self-assignment would destroy the frame and then keep the handle to it.
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = std::exchange(o.h_, nullptr);
    }
    return *this;
}

routine::~routine() {
    if (h_) h_.destroy();
}

std::coroutine_handle<> routine::await_suspend(handle_type outer) noexcept {
    // The inner routine takes over the slot, so its own waits park the whole chain there.
    // Returning its handle starts it right away, without nesting another resume call.
    h_.promise().slot = outer.promise().slot;
    h_.promise().continuation = outer;
    return h_;
}

std::coroutine_handle<>
routine::promise_type::final_awaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    // A dead slot must not run on into the outer routine. The no-op handle gives control back to
    // the resume call in start or resume_where, which then destroys the chain.
    if (p.continuation && !(p.slot && p.slot->dead)) return p.continuation;
    return std::noop_coroutine();
}

void routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log_error(std::string("a timed routine failed and was stopped: ") + e.what());
    } catch (...) {
        log_error("a timed routine failed and was stopped");
    }
    // An exception in an inner routine does not reach the outer one: marking the shared slot dead
    // ends the whole chain.
    if (slot) slot->dead = true;
}

// ---- awaitables ----

namespace {
routine_slot& slot_of(routine::handle_type h) { return *h.promise().slot; }

void park(routine::handle_type h, wait_kind kind, std::uint64_t since, double deadline = 0) {
    routine_slot& s = slot_of(h);
    // This may be an inner routine: the next resume continues there and not at the root.
    s.current = h;
    s.owner_scheduler->set_wait(s, kind);
    s.since = since;
    s.deadline = deadline;
    s.condition = nullptr;
}
} // namespace

void next_frame::await_suspend(routine::handle_type h) const noexcept {
    park(h, wait_kind::next_frame, slot_of(h).owner_scheduler->clock().frame);
}

void wait_seconds::await_suspend(routine::handle_type h) const noexcept {
    const game_clock& c = slot_of(h).owner_scheduler->clock();
    // The frame is recorded beside the deadline, so even a wait of 0 seconds lasts until a later
    // frame.
    park(h, wait_kind::seconds, c.frame, c.time + seconds);
}

void wait_real_seconds::await_suspend(routine::handle_type h) const noexcept {
    const game_clock& c = slot_of(h).owner_scheduler->clock();
    park(h, wait_kind::real_seconds, c.frame, c.real_time + seconds);
}

void end_of_frame::await_suspend(routine::handle_type h) const noexcept {
    park(h, wait_kind::end_of_frame, slot_of(h).owner_scheduler->end_tick());
}

void next_fixed_step::await_suspend(routine::handle_type h) const noexcept {
    park(h, wait_kind::fixed_step, slot_of(h).owner_scheduler->clock().fixed_steps);
}

void wait_until::await_suspend(routine::handle_type h) noexcept {
    park(h, wait_kind::condition, slot_of(h).owner_scheduler->clock().frame);
    // This has to follow park, which clears the slot's condition.
    slot_of(h).condition = std::move(condition);
}

// ---- scheduler ----

scheduler::~scheduler() {
    for (auto& s : slots_)
        if (s->root) s->root.destroy();
}

routine_id scheduler::start(routine r, const void* owner) {
    if (!r.valid()) return 0;
    std::unique_ptr<routine_slot> slot;
    if (spare_.empty()) {
        slot = std::make_unique<routine_slot>();
    } else {
        slot = std::move(spare_.back());
        spare_.pop_back();
        *slot = routine_slot{};
    }
    routine_slot& s = *slot;
    ++owned_[owner];
    s.id = next_id_++;
    s.owner = owner;
    s.owner_scheduler = this;
    // The slot owns the frame from here on; after release the destructor of r no longer destroys
    // it.
    s.root = r.release();
    s.root.promise().slot = &s;
    s.current = s.root;
    slots_.push_back(std::move(slot));

    // While this is set, stop only marks the slot and the passes skip it, because a coroutine that
    // is executing must be neither destroyed nor resumed.
    s.running = true;
    s.current.resume();
    s.running = false;
    // A routine that ends, fails or stops itself before its first wait leaves nothing to stop
    // later, hence the id 0.
    if (s.dead || s.root.done()) {
        destroy(s);
        compact();
        return 0;
    }
    return s.id;
}

void scheduler::destroy(routine_slot& s) {
    s.dead = true;
    set_wait(s, wait_kind::none);
    if (s.root) {
        // The slot lets go of the root and the owner's count drops before the frame is destroyed,
        // since destructors running in it may call back into the scheduler.
        auto root = std::exchange(s.root, nullptr);
        ++destroyed_;
        if (const auto it = owned_.find(s.owner); it != owned_.end() && --it->second == 0) owned_.erase(it);
        root.destroy(); // runs the locals' destructors, inner routines included
    }
    s.condition = nullptr;
}

void scheduler::stop(routine_id id) {
    ++depth_; // a routine's locals may stop routines as they go: the slots stay where they are meanwhile
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        routine_slot& s = *slots_[i];
        if (s.id != id || s.dead) continue;
        if (s.running)
            s.dead = true; // it stopped itself: destroyed once it suspends
        else
            destroy(s);
    }
    --depth_;
    compact();
}

void scheduler::stop_owned_by(const void* owner) {
    if (!owned_.contains(owner)) return; // none of its routines is left to stop
    ++depth_;
    // The size is read again on each turn, so a routine that a destructor starts for the same
    // owner during the loop is stopped too.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        routine_slot& s = *slots_[i];
        if (s.owner != owner || s.dead) continue;
        if (s.running)
            s.dead = true;
        else
            destroy(s);
    }
    --depth_;
    compact();
}

bool scheduler::is_running(routine_id id) const {
    // A routine parked in a wait counts as running; one marked dead does not, even while its slot
    // is still in the list.
    return std::any_of(slots_.begin(), slots_.end(), [&](const auto& s) { return s->id == id && !s->dead; });
}

std::size_t scheduler::count() const {
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return !s->dead; }));
}

std::size_t scheduler::count_owned_by(const void* owner) const {
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(), [&](const auto& s) { return !s->dead && s->owner == owner; }));
}

void scheduler::compact(bool now) {
    // Sweeping waits until no loop is walking the slots and, unless forced by now, until over a
    // quarter were destroyed: of 100 slots, 25 are left alone and 26 trigger it.
    if (depth_ > 0 || destroyed_ == 0 || (!now && destroyed_ * 4 <= slots_.size())) return;
    std::size_t kept = 0;
    for (auto& s : slots_) {
        if (s->dead && !s->running && !s->root) {
            if (spare_.size() < 256) spare_.push_back(std::move(s));
            continue;
        }
        // Moving the survivors forward keeps them in starting order, which is the order the passes
        // resume them in.
        slots_[kept++] = std::move(s);
    }
    slots_.resize(kept);
    destroyed_ = 0;
}

template <class Due> void scheduler::resume_where(const Due& due) {
    ++depth_;
    // Routines started during this pass are appended and wait for a later one.
    const std::size_t n = slots_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The reference outlasts growth of slots_, which holds pointers, and the raised depth_
        // keeps compact from moving the slot away.
        routine_slot& s = *slots_[i];
        if (s.dead || s.running || !due(s)) continue;
        // The old wait is cleared before resuming; done afterwards, it would wipe out the wait the
        // routine has just begun.
        set_wait(s, wait_kind::none);
        s.running = true;
        s.current.resume();
        s.running = false;
        if (s.dead || s.root.done()) destroy(s);
    }
    --depth_;
    compact();
}

namespace {
constexpr double deadline_slack = 1e-7; // sums of frame times are not exact in binary
}

void scheduler::resume_frame() {
    if (waiting(wait_kind::next_frame) + waiting(wait_kind::seconds) + waiting(wait_kind::real_seconds) +
            waiting(wait_kind::condition) ==
        0)
        return;
    const std::uint64_t frame = clock_.frame;
    resume_where([&](const routine_slot& s) {
        // A wait begun in frame 10 is passed over for the rest of frame 10 and is first looked at
        // in frame 11.
        if (s.since >= frame) return false;
        switch (s.wait) {
        case wait_kind::next_frame:
            return true;
        case wait_kind::seconds:
            return clock_.time + deadline_slack >= s.deadline;
        case wait_kind::real_seconds:
            return clock_.real_time + deadline_slack >= s.deadline;
        case wait_kind::condition:
            return s.condition && s.condition();
        default:
            return false;
        }
    });
}

void scheduler::resume_fixed_step() {
    if (waiting(wait_kind::fixed_step) == 0) return;
    const std::uint64_t step = clock_.fixed_steps;
    resume_where([&](const routine_slot& s) { return s.wait == wait_kind::fixed_step && s.since < step; });
}

void scheduler::resume_end_of_frame() {
    // The tick moves on before the pass: with end_tick_ at 5, waits recorded up to 5 are due,
    // while one begun during the pass records 6.
    const std::uint64_t tick = end_tick_++;
    if (waiting(wait_kind::end_of_frame) == 0) return;
    // A wait begun during this pass records the new tick and so waits for the next end of frame.
    resume_where([&](const routine_slot& s) { return s.wait == wait_kind::end_of_frame && s.since <= tick; });
}

} // namespace engine
