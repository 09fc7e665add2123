#pragma once
// Timed routines: C++20 coroutines that wait for frames, scaled seconds, the end of the frame, the next
// physics step or a condition. A component starts one and owns it; the scheduler resumes it at the documented
// point of the frame. Stopping a routine destroys its frame at once, so its locals' destructors run.
//
//   engine::routine co_blink(float seconds) {
//       while (true) { toggle(); co_await engine::wait_seconds(seconds); }
//   }
//
// A routine may co_await another routine: the inner one runs inside it and the outer resumes when it ends.
// Pass state as parameters: a coroutine lambda's captures dangle once it waits.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class scheduler;
struct routine_slot;

enum class wait_kind : std::uint8_t {
    none,
    next_frame,
    seconds,
    real_seconds,
    end_of_frame,
    fixed_step,
    condition
};

class routine {
public:
    struct promise_type {
        routine_slot* slot = nullptr;                   // the scheduler's record of the outermost routine
        std::coroutine_handle<> continuation = nullptr; // the routine awaiting this one, if any

        routine get_return_object() { return routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct final_awaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        final_awaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using handle_type = std::coroutine_handle<promise_type>;

    routine() = default;
    explicit routine(handle_type h) : h_(h) {}
    routine(routine&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    routine& operator=(routine&& o) noexcept;
    routine(const routine&) = delete;
    routine& operator=(const routine&) = delete;
    ~routine();

    bool valid() const { return static_cast<bool>(h_); }
    handle_type release() { return std::exchange(h_, nullptr); }

    // Awaiting a routine runs it inside the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(handle_type outer) noexcept;
    void await_resume() const noexcept {}

private:
    handle_type h_ = nullptr;
};

// The awaitables. Each is resumed by the scheduler of the routine that awaits it.
struct wait_base {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
// Resumes on the next frame, after the frame callbacks.
struct next_frame : wait_base {
    void await_suspend(routine::handle_type h) const noexcept;
};
// Resumes on the first frame whose scaled game time has reached now + seconds. Stands still at time scale 0.
struct wait_seconds : wait_base {
    double seconds;
    explicit wait_seconds(double s) : seconds(s) {}
    void await_suspend(routine::handle_type h) const noexcept;
};
// As wait_seconds, on real (unscaled) time: pop-up animations run while the game is frozen.
struct wait_real_seconds : wait_base {
    double seconds;
    explicit wait_real_seconds(double s) : seconds(s) {}
    void await_suspend(routine::handle_type h) const noexcept;
};
// Resumes at the end of the current frame (the first end of frame after it waited).
struct end_of_frame : wait_base {
    void await_suspend(routine::handle_type h) const noexcept;
};
// Resumes right after the next physics step.
struct next_fixed_step : wait_base {
    void await_suspend(routine::handle_type h) const noexcept;
};
// Resumes on the first frame, from the next one on, at which the condition holds. Checked after the frame
// callbacks, once a frame.
struct wait_until : wait_base {
    std::function<bool()> condition;
    explicit wait_until(std::function<bool()> c) : condition(std::move(c)) {}
    void await_suspend(routine::handle_type h) noexcept;
};

} // namespace engine
