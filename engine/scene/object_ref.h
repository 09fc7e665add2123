#pragma once
// Handles to scene objects and to their components. A handle reads as empty once its object is destroyed
// (or its component removed), so game code never holds a pointer that can dangle.
#include <cstdint>
#include <vector>

#include "engine/core/assert.h"

namespace engine {

// The pointer a handle read, after asserting that there is one.
template <class T> T* checked(T* p) {
    KOLVA_ASSERT(p != nullptr, "an empty handle is read");
    return p;
}

class scene;
class game_object;
class component;

// Index of a scene slot plus the generation of the object in it; generation 0 is the null id.
struct object_id {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    constexpr bool operator==(const object_id&) const = default;
    constexpr explicit operator bool() const { return generation != 0; }
    // One integer, as Box2D's user data holds it.
    constexpr std::uint64_t packed() const { return (std::uint64_t{generation} << 32) | index; }
    static constexpr object_id unpack(std::uint64_t v) {
        return {static_cast<std::uint32_t>(v & 0xffffffffu), static_cast<std::uint32_t>(v >> 32)};
    }
};

// The scene's tables that handles read: a slot per object (its generation counts the objects it has held) and a
// slot per component (with the serial of the component in it). A handle keeps its slot's index, so reading it is
// one look-up, not a search. The scene fills the slots; a slot is emptied when its object goes or its component
// leaves its object, and may then be taken by another, whose generation or serial no old handle matches.
class handle_tables {
public:
    game_object* object_at(object_id id) const {
        if (id.index >= object_slots_.size()) return nullptr;
        const object_slot& s = object_slots_[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    component* component_at(std::uint32_t slot, std::uint64_t serial) const {
        if (slot >= component_slots_.size()) return nullptr;
        const component_slot& s = component_slots_[slot];
        return s.serial == serial ? s.held : nullptr;
    }

protected:
    handle_tables() = default;
    struct object_slot {
        game_object* object = nullptr;
        std::uint32_t generation = 0;
    };
    struct component_slot {
        component* held = nullptr;
        std::uint64_t serial = 0; // 0 while the slot is free: no registered component has serial 0
    };
    std::vector<object_slot> object_slots_;
    std::vector<component_slot> component_slots_;
    std::vector<std::uint32_t> free_component_slots_;
};

class object_ref {
public:
    object_ref() = default;
    object_ref(game_object* o); // NOLINT: a handle converts from the object it names
    object_ref(const scene* s, object_id id);

    game_object* get() const { return tables_ ? tables_->object_at(id_) : nullptr; }
    // Reading through an empty handle is a programmer error: check it first.
    game_object* operator->() const { return checked(get()); }
    game_object& operator*() const { return *checked(get()); }
    explicit operator bool() const { return get() != nullptr; }
    object_id id() const { return id_; }
    void reset() { *this = {}; }
    bool operator==(const object_ref& o) const { return tables_ == o.tables_ && id_ == o.id_; }
    bool operator==(const game_object* o) const { return get() == o; }

private:
    template <class T> friend class ref;
    const handle_tables* tables_ = nullptr;
    object_id id_;
};

// Finds the component with a serial among the object's components (not yet dereferencing anything).
component* find_component_by_serial(game_object* o, std::uint64_t serial);
std::uint64_t serial_of(const component* c);
// The component's slot in its scene's handle table.
std::uint32_t handle_slot_of(const component* c);
game_object* owner_of(const component* c);

template <class T> class ref {
public:
    ref() = default;
    ref(T* c) { *this = c; } // NOLINT: a handle converts from the component it names
    ref& operator=(T* c) {
        if (c) {
            object_ = owner_of(c);
            serial_ = serial_of(c);
            slot_ = handle_slot_of(c);
        } else {
            *this = ref{};
        }
        return *this;
    }
    T* get() const {
        return object_.tables_ ? static_cast<T*>(object_.tables_->component_at(slot_, serial_)) : nullptr;
    }
    // Reading through an empty handle is a programmer error: check it first.
    T* operator->() const { return checked(get()); }
    T& operator*() const { return *checked(get()); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = ref{}; }
    const object_ref& object() const { return object_; }
    bool operator==(const ref& o) const { return object_ == o.object_ && serial_ == o.serial_; }
    bool operator==(const T* c) const { return get() == c; }

private:
    object_ref object_;
    std::uint64_t serial_ = 0;
    std::uint32_t slot_ = 0;
};

// Used by reference fields of member descriptions.
void assign_reference(object_ref& r, game_object* target);
template <class T> void assign_reference(ref<T>& r, game_object* target);

} // namespace engine
