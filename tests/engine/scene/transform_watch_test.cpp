/*
 * Checks how transform_watch sorts what happened since its last record into none, place or shape.
 * The first test builds a small tree for each row, records one object, applies one edit and
 * compares. The second takes a chain deeper than the watch can hold, then the narrower
 * record_place on a shorter one. The order is record, change, compare; comparing does not renew
 * the record, so two compares in a row judge the same change.
 */
#include "engine/scene/transform_watch.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/scene.h"

using namespace engine;

namespace {

// Each change to an object or a parent reads as the kind it is; whenever it reads as none, the world place,
// turn and ground-plane scale are exactly those the watch was recorded at, so skipping their recomputation
// gives what recomputing would.
TEST(transform_watch, tells_every_change_of_place_turn_scale_and_parent) {
    using change = transform_watch::change;
    struct rig {
        game_object *root, *parent, *self, *other;
    };
    // want_ignoring_own_place is the answer when compare's second argument is true: the object's
    // own place and turn are left out, while its scale and everything about its parents still
    // count. Moving the object itself gives place, then none; moving a parent gives place both
    // times.
    struct row {
        const char* name;
        // A plain function pointer, so the lambdas can capture nothing and reach the tree through
        // the rig alone.
        void (*apply)(rig&);
        change want;
        change want_ignoring_own_place;
    };
    const row rows[] = {
        {"nothing", [](rig&) {}, change::none, change::none},
        {"its height", [](rig& r) { r.self->local_position.z += 1; }, change::none, change::none},
        {"a parent's height", [](rig& r) { r.parent->local_position.z -= 2; }, change::none, change::none},
        {"its place", [](rig& r) { r.self->local_position.x += 0.5f; }, change::place, change::none},
        {"its turn", [](rig& r) { r.self->local_euler.z = 10; }, change::place, change::none},
        {"its turn about x (looks only)", [](rig& r) { r.self->local_euler.x = 30; }, change::none, change::none},
        {"its scale", [](rig& r) { r.self->local_scale.y = 2; }, change::shape, change::shape},
        {"its height scale", [](rig& r) { r.self->local_scale.z = 2; }, change::none, change::none},
        {"a parent's place", [](rig& r) { r.parent->local_position.y = 4; }, change::place, change::place},
        {"the root's turn", [](rig& r) { r.root->local_euler.z = -90; }, change::place, change::place},
        {"a parent's scale", [](rig& r) { r.parent->local_scale.x = 0.5f; }, change::shape, change::shape},
        {"a new parent", [](rig& r) { r.self->set_parent(r.other, false); }, change::shape, change::shape},
        {"made a root", [](rig& r) { r.self->set_parent(nullptr, false); }, change::shape, change::shape},
        {"moved there and back",
         [](rig& r) {
             // The parent ends at the 0.3f it was recorded with. The watch compares values and
             // does not count edits, so this reads as none.
             r.parent->local_position.x = 9;
             r.parent->local_position.x = 0.3f;
         },
         change::none, change::none},
    };
    for (const row& w : rows) {
        SCOPED_TRACE(w.name);
        // A new scene for each row keeps one row's edit out of the next.
        scene s;
        rig r{};
        r.root = &s.create("root");
        r.root->local_position = {1, 2, 0};
        r.parent = &s.create("parent", r.root);
        // The parent is shifted, turned and scaled, so the world values of the watched object
        // depend on more than its own fields.
        r.parent->local_position = {0.3f, -0.7f, 0.5f};
        r.parent->local_euler.z = 33;
        r.parent->local_scale = {1.5f, 1.5f, 1};
        r.self = &s.create("self", r.parent);
        r.self->local_position = {0.1f, 0.9f, 0};
        r.other = &s.create("other", r.root);
        r.other->local_position = {0.1f, 0.9f, 0}; // the same local place under another parent
        transform_watch watch;
        watch.record(*r.self);
        const vec2 place = r.self->position().xy();
        const float turn = r.self->world_angle();
        const vec2 scale = r.self->lossy_scale().xy();

        w.apply(r);
        EXPECT_EQ(watch.compare(*r.self), w.want);
        EXPECT_EQ(watch.compare(*r.self, true), w.want_ignoring_own_place);
        // Compared for exact equality, without a tolerance: a none that hid even a rounding
        // difference would fail here.
        if (w.want == change::none) {
            EXPECT_EQ(r.self->position().xy(), place);
            EXPECT_EQ(r.self->world_angle(), turn);
            EXPECT_EQ(r.self->lossy_scale().xy(), scale);
        }
        // Recorded again, nothing has changed.
        watch.record(*r.self);
        EXPECT_EQ(watch.compare(*r.self), change::none);
    }
}

// A tree deeper than the watch remembers always reads as changed; record_place keeps the objects and scales.
TEST(transform_watch, a_tree_too_deep_reads_as_changed_and_a_new_place_can_be_taken_alone) {
    scene s;
    game_object* at = &s.create("0");
    // The loop makes objects 1 to max_depth below "0", which is max_depth + 1 in the chain, one
    // more than fits. With a max_depth of 8 that would be nine objects.
    for (int i = 1; i < transform_watch::max_depth + 1; ++i) at = &s.create(std::to_string(i), at);
    transform_watch deep;
    deep.record(*at);
    EXPECT_FALSE(deep.remembered());
    EXPECT_EQ(deep.compare(*at), transform_watch::change::shape);

    // Two steps up leaves a chain of max_depth - 1 objects, which the watch can hold.
    game_object* shallow = at->parent()->parent();
    transform_watch w;
    w.record(*shallow);
    ASSERT_TRUE(w.remembered());
    shallow->local_position.x = 5;
    shallow->parent()->local_euler.z = 12;
    EXPECT_EQ(w.compare(*shallow), transform_watch::change::place);
    // Takes in both the object's new place and its parent's new turn, so the next compare finds
    // nothing.
    w.record_place(*shallow);
    EXPECT_EQ(w.compare(*shallow), transform_watch::change::none);
    shallow->local_scale.x = 3;
    // The scale is not part of what record_place renews, so the changed scale still reads as shape
    // afterwards.
    w.record_place(*shallow);
    EXPECT_EQ(w.compare(*shallow), transform_watch::change::shape);
    w.clear();
    // A cleared watch has nothing to compare with and answers as for a tree too deep: shape, the
    // answer that makes a caller recompute.
    EXPECT_EQ(w.compare(*shallow), transform_watch::change::shape);
}

} // namespace
