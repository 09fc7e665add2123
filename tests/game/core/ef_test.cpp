#include "game/core/ef.h"

#include <gtest/gtest.h>

#include "engine/scene/scene.h"

namespace {

using kolva::ef;

// An effect object configured the way a template does it: fields set before it is created; a negative
// destroyTime keeps the defaults.
engine::object_ref makeEffect(engine::scene& s, bool timeDestroy, float destroyTime,
                              engine::game_object* parent = nullptr) {
    auto& o = s.create("ef_hit_phy", parent);
    o.set_active(false);
    auto& e = o.add_component<ef>();
    if (destroyTime >= 0) {
        e.timeDestroy = timeDestroy;
        e.destroyTime = destroyTime;
    }
    o.set_active(true);
    return &o;
}

void run(engine::scene& s, double seconds) {
    for (double left = seconds; left > 1e-9; left -= 0.125) s.advance(0.125);
}

TEST(Ef, RemovesItselfAtItsDeadlineAndNotBefore) {
    struct row {
        float destroyTime;
        double alive_until; // still there after this many seconds
    };
    // -1: an effect with the default settings, timed at one second.
    for (const row r : {row{-1, 0.875}, row{0.5f, 0.375}, row{2.25f, 2.125}}) {
        SCOPED_TRACE(r.destroyTime);
        engine::scene s;
        const engine::object_ref fx = makeEffect(s, true, r.destroyTime);
        run(s, r.alive_until);
        EXPECT_TRUE(fx) << "gone before its time";
        run(s, 0.125);
        EXPECT_FALSE(fx) << "still there at its time";
    }
}

TEST(Ef, StandsStillWhileGameTimeIsFrozen) {
    engine::scene s;
    const engine::object_ref fx = makeEffect(s, true, 0.5f);
    s.clock().time_scale = 0;
    run(s, 2);
    EXPECT_TRUE(fx);
    s.clock().time_scale = 1;
    run(s, 0.5);
    EXPECT_FALSE(fx);
}

TEST(Ef, UntimedEffectStaysUntilKilledOrItsParentGoes) {
    engine::scene s;
    auto& holder = s.create("unit");
    const engine::object_ref killed = makeEffect(s, false, 0.5f);
    const engine::object_ref carried = makeEffect(s, false, 0.5f, &holder);
    run(s, 10);
    ASSERT_TRUE(killed);
    ASSERT_TRUE(carried);

    killed->get_component<ef>()->kill();
    EXPECT_TRUE(killed) << "removal waits for the end of the frame";
    s.advance(0.02);
    EXPECT_FALSE(killed);
    EXPECT_TRUE(carried);

    holder.destroy();
    s.advance(0.02);
    EXPECT_FALSE(carried);
}

TEST(Ef, KillBeforeTheDeadlineEndsTheTimer) {
    engine::scene s;
    const engine::object_ref fx = makeEffect(s, true, 1);
    run(s, 0.25);
    fx->invoke("kill"); // the name other components call it by
    s.advance(0.02);
    EXPECT_FALSE(fx);
    run(s, 1); // the stopped timer must not touch the freed object
}

} // namespace
