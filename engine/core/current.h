#pragma once
// "The current one": where a manager of the game is reachable as its class's static instance, and the other
// statics a run keeps, all put back to how a fresh run finds them by one call, reset_statics(), which the
// kolva command makes before it builds a run and the test programs before every test.
//
//   class game : public engine::component {
//   public:
//       static engine::current<game> instance; // registered on creation, cleared when it goes
//   };
//   void game::on_create() { instance = this; }
//   game::~game() { instance.release(this); }
//
// Statics that are not an instance reset in a function registered beside their definition:
//
//   KOLVA_RESET_STATICS(game_statics) { game::killCount = 0; game::currentMapName.clear(); }
#include <cstdint>

#include "engine/core/assert.h"

namespace engine {

// Registers a function that puts some statics back as a fresh run finds them. Registered once, at start-up.
void on_reset_statics(void (*reset)());
// Empties every current instance and runs every registered reset function.
void reset_statics();

namespace detail {
// Counts the calls of reset_statics(): an instance set before the last one reads as empty.
extern std::uint32_t statics_generation;
} // namespace detail

template <class T> class current {
public:
    constexpr current() = default;

    current& operator=(T* p) {
        p_ = p;
        generation_ = detail::statics_generation;
        return *this;
    }
    // The current one, or null when there is none (or none since the statics were last reset).
    T* get() const { return generation_ == detail::statics_generation ? p_ : nullptr; }
    operator T*() const { return get(); }
    // Reading through an empty instance is a programmer error: check it first.
    T* operator->() const {
        T* p = get();
        KOLVA_ASSERT(p != nullptr, "an empty current instance is read");
        return p;
    }
    T& operator*() const { return *operator->(); }
    // For one that lives for the whole run: p becomes the current one unless another already is, and then the
    // answer is false (p is a copy to be dropped).
    bool claim(T* p) {
        T* c = get();
        if (c && c != p) return false;
        *this = p;
        return true;
    }
    // Empties it if it still holds p: a second copy that goes leaves the first one in place.
    void release(const T* p) {
        if (get() == p) p_ = nullptr;
    }

private:
    T* p_ = nullptr;
    std::uint32_t generation_ = 0;
};

} // namespace engine

#define KOLVA_RESET_STATICS_CAT2(a, b) a##b
#define KOLVA_RESET_STATICS_CAT(a, b) KOLVA_RESET_STATICS_CAT2(a, b)
// Defines a reset function and registers it at start-up; name is any identifier unique in its file.
#define KOLVA_RESET_STATICS(name)                                                                                 \
    static void name();                                                                                           \
    [[maybe_unused]] static const bool KOLVA_RESET_STATICS_CAT(name, _registered) =                               \
        (::engine::on_reset_statics(&name), true);                                                                \
    static void name()
