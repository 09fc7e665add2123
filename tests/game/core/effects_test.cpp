#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/scene/content.h"
#include "engine/scene/game_object.h"
#include "engine/scene/look.h"
#include "engine/scene/scene.h"
#include "engine/store/stores.h"
#include "field_scene.h"
#include "game/ai/ai_unit.h"
#include "game/core/ef.h"
#include "game/core/ef_burst.h"
#include "game/core/ef_pulse.h"
#include "game/core/unit.h"
#include "game/core/unitSkin.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/data/storage.h"
#include "game/flow/game.h"
#include "game/game_classes.h"
#include "support/test_support.h"

namespace {

using engine::color;
using engine::look;
using engine::look_shape;
using engine::vec2;
using kolva::ef_burst;
using kolva::ef_pulse;

void registerOnce() {
    static const bool registered = (kolva::register_game_classes(), true);
    (void)registered;
}

void run(engine::scene& s, double seconds, double dt = 0.02) {
    for (double t = 0; t + 1e-9 < seconds; t += dt) s.advance(dt);
}

// A burst on its own object with a look, configured before it is created, as a template does it.
template <class F> ef_burst& makeBurst(engine::scene& s, F setup) {
    auto& o = s.create("sparks");
    o.set_active(false);
    o.add_component<look>();
    auto& b = o.add_component<ef_burst>();
    b.lifeJitter = 0;
    b.speedJitter = 0;
    setup(b);
    o.set_active(true);
    return b;
}

// How strongly a look shows: its tint's alpha times its most opaque shape's.
float shown(const look& l) {
    float a = 0;
    for (const look_shape& sh : l.shapes) a = std::max(a, sh.fill.a);
    return l.tint.a * a;
}

float shownInTree(const engine::game_object& o) {
    float a = 0;
    for (const look* l : o.get_components_in_children<look>()) a = std::max(a, shown(*l));
    return a;
}

TEST(EfBurst, ParticlesFlyOutAllRoundAndFadeToNothingByTheEndOfTheirLife) {
    registerOnce();
    engine::scene s;
    ef_burst& b = makeBurst(s, [](ef_burst& c) {
        c.count = 8;
        c.life = 0.4f;
        c.speed = 3;
        c.speedJitter = 0.4f;
        c.color = {1, 0.5f, 0, 1};
    });
    const look& l = *b.get_component<look>();
    ASSERT_EQ(l.shapes.size(), 8u);

    run(s, 0.1);
    std::vector<float> dist, alpha;
    int quadrants = 0;
    for (const look_shape& sh : l.shapes) {
        EXPECT_EQ(sh.shape, engine::look_kind::circle);
        dist.push_back(sh.at.length());
        alpha.push_back(sh.fill.a);
        quadrants |= 1 << ((sh.at.x >= 0 ? 1 : 0) + (sh.at.y >= 0 ? 2 : 0));
        EXPECT_GT(sh.fill.a, 0.5f);
        EXPECT_LT(sh.fill.a, 1.0f);
    }
    EXPECT_EQ(quadrants, 0b1111) << "a full-circle burst flies out every way";

    run(s, 0.2); // 0.3 s: further out, fainter
    for (std::size_t i = 0; i < l.shapes.size(); ++i) {
        EXPECT_GT(l.shapes[i].at.length(), dist[i] + 0.2f);
        EXPECT_LT(l.shapes[i].fill.a, alpha[i]);
        EXPECT_GT(l.shapes[i].fill.a, 0.0f);
    }
    EXPECT_FALSE(b.done());

    run(s, 0.1); // 0.4 s: the end of every particle's life
    for (const look_shape& sh : l.shapes) EXPECT_EQ(sh.fill.a, 0.0f);
    EXPECT_TRUE(b.done());
}

TEST(EfBurst, ShapedByDelaySpreadRiseAndStreaks) {
    registerOnce();
    engine::scene s;
    // A fan of 60 degrees about +x, and rising streaks straight along +x; both wait 0.1 s.
    ef_burst& fan = makeBurst(s, [](ef_burst& c) {
        c.count = 6;
        c.life = 1;
        c.speed = 2;
        c.spread = 60;
        c.heading = -90;
        c.delay = 0.1f;
    });
    ef_burst& rising = makeBurst(s, [](ef_burst& c) {
        c.count = 3;
        c.life = 1;
        c.speed = 2;
        c.spread = 0;
        c.heading = -90;
        c.rise = 4;
        c.delay = 0.1f;
        c.streak = 0.05f;
    });
    const look& fanLook = *fan.get_component<look>();
    const look& l = *rising.get_component<look>();
    ASSERT_EQ(l.shapes.size(), 3u);

    run(s, 0.08);
    for (const look_shape& sh : l.shapes) EXPECT_EQ(sh.fill.a, 0.0f) << "nothing shows before the delay";
    for (const look_shape& sh : fanLook.shapes) EXPECT_EQ(sh.fill.a, 0.0f);

    run(s, 0.42); // 0.4 s after the delay
    for (const look_shape& sh : fanLook.shapes) {
        const float deg = std::atan2(sh.at.y, sh.at.x) * engine::rad_to_deg;
        EXPECT_LE(std::abs(deg), 30.0f) << "inside the fan";
        EXPECT_NEAR(sh.at.length(), 0.8f, 0.03f);
    }
    // x = 2 × 0.4, y = 4 × 0.4² ÷ 2 (stepped frame by frame)
    for (const look_shape& sh : l.shapes) {
        ASSERT_EQ(sh.shape, engine::look_kind::line);
        const vec2 tip = sh.points[1];
        EXPECT_NEAR(tip.x, 0.8f, 0.03f);
        EXPECT_NEAR(tip.y, 0.32f, 0.04f);
        // The streak trails behind the tip, along the motion (out and up).
        EXPECT_LT(sh.points[0].x, tip.x - 0.05f);
        EXPECT_LT(sh.points[0].y, tip.y);
        EXPECT_GT(sh.fill.a, 0.0f);
    }
}

TEST(EfPulse, SwellsThinsAndFades) {
    registerOnce();
    engine::scene s;
    auto& o = s.create("ring");
    o.set_active(false);
    auto& l = o.add_component<look>();
    look_shape ring;
    ring.shape = engine::look_kind::ring;
    ring.radius = 1;
    ring.width = 0.2f;
    l.shapes = {ring};
    auto& p = o.add_component<ef_pulse>();
    p.delay = 0.1f;
    p.life = 0.4f;
    p.scaleFrom = 0.5f;
    p.scaleTo = 2;
    p.widthTo = 0.5f;
    o.set_active(true);

    EXPECT_EQ(l.tint.a, 0.0f) << "hidden before its delay";
    run(s, 0.06);
    EXPECT_EQ(l.tint.a, 0.0f);
    run(s, 0.08); // t = 0.1: eased out, a fifth of the way already
    EXPECT_NEAR(l.shapes[0].radius, 0.5f + 1.5f * 0.19f, 1e-3);
    EXPECT_NEAR(l.tint.a, 0.9f, 1e-3);
    run(s, 0.16); // t = 0.5
    EXPECT_NEAR(l.shapes[0].radius, 0.5f + 1.5f * 0.75f, 1e-3);
    EXPECT_NEAR(l.shapes[0].width, 0.15f, 1e-3);
    EXPECT_NEAR(l.tint.a, 0.5f, 1e-3);
    run(s, 0.3); // past its life: held at the end state
    EXPECT_NEAR(l.shapes[0].radius, 2.0f, 1e-4);
    EXPECT_NEAR(l.shapes[0].width, 0.1f, 1e-4);
    EXPECT_EQ(l.tint.a, 0.0f);
}

// The shipped effects, as the game spawns them.
struct shipped : ::testing::TestWithParam<const char*> {};

TEST_P(shipped, ShowsAtOnceFadesOutAndRemovesItselfAtItsTime) {
    registerOnce();
    engine::content_library content{KOLVA_CONTENT};
    engine::scene s(&content);
    auto& fx = s.instantiate(std::string("ef/") + GetParam());
    const engine::object_ref ref(&fx);
    const kolva::ef* e = fx.get_component<kolva::ef>();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->timeDestroy);
    EXPECT_FALSE(fx.get_components_in_children<look>().empty());
    EXPECT_FALSE(fx.get_components_in_children<ef_burst>().empty() &&
                 fx.get_components_in_children<ef_pulse>().empty())
        << "nothing moves";

    s.advance(0.02);
    EXPECT_GT(shownInTree(fx), 0.3f) << "visible from its first frame";

    // Still there a frame before its time, and by then nothing of it shows any more.
    const long frames = std::lround(e->destroyTime / 0.02);
    for (long f = 2; f < frames; ++f) s.advance(0.02);
    ASSERT_TRUE(ref);
    EXPECT_LT(shownInTree(fx), 0.02f) << "still showing when it goes";
    for (const ef_burst* b : fx.get_components_in_children<ef_burst>()) EXPECT_TRUE(b->done());
    s.advance(0.02);
    s.advance(0.02);
    EXPECT_FALSE(ref);
}

INSTANTIATE_TEST_SUITE_P(Effects, shipped,
                         ::testing::Values("ef_hit_phy", "ef_hit_fire", "ef_hit_water", "ef_hit_air", "ef_lvUp",
                                           "ef_remove"));

TEST(Effects, FrozenGameTimeHoldsThemStill) {
    registerOnce();
    engine::content_library content{KOLVA_CONTENT};
    engine::scene s(&content);
    auto& fx = s.instantiate("ef/ef_lvUp");
    const engine::object_ref ref(&fx);
    run(s, 0.3);
    auto snapshot = [&] {
        std::vector<float> v;
        for (const look* l : fx.get_components_in_children<look>()) {
            v.push_back(l->tint.a);
            for (const look_shape& sh : l->shapes) {
                v.insert(v.end(), {sh.at.x, sh.at.y, sh.radius, sh.size.y, sh.fill.a});
            }
        }
        return v;
    };
    const std::vector<float> before = snapshot();
    s.clock().time_scale = 0;
    run(s, 3);
    ASSERT_TRUE(ref);
    EXPECT_EQ(snapshot(), before);
    s.clock().time_scale = 1;
    run(s, 0.1);
    EXPECT_NE(snapshot(), before);
}

// ---- the hit flash ----

// A rat on the field of the shipped content, its brain off, with two looks of known colours under its model.
struct flash_world {
    kolva_test::field_scene field;
    engine::scene& scene = field.scene();
    kolva::unitSkin* skin = nullptr;
    engine::game_object* box = nullptr;
    look* body = nullptr; // two looks of known colours under the model
    look* ear = nullptr;

    flash_world() {
        auto& o = scene.instantiate("unit/rat");
        if (auto* brain = o.get_component<kolva::ai_unit>()) brain->set_enabled(false);
        skin = o.get_component<kolva::unit>()->skin.get();
        box = skin ? skin->box_skin() : nullptr;
        // Two looks of known colours under the model, whatever the template itself draws.
        if (box) {
            body = &box->add_component<look>();
            look_shape a;
            a.fill = {0.2f, 0.4f, 0.6f, 0.8f};
            a.outline = {0.1f, 0.1f, 0.1f, 1};
            body->shapes.push_back(a);
            auto& part = scene.create("ear", box);
            part.set_active(false); // an inactive part flashes and comes back too
            ear = &part.add_component<look>();
            look_shape e;
            e.fill = {0.9f, 0.3f, 0.3f, 1};
            ear->shapes.push_back(e);
            ear->tint = {1, 1, 1, 0.5f};
        }
        scene.advance(0.02);
    }
    struct colours {
        std::vector<color> fills, outlines, tints;
        bool operator==(const colours&) const = default;
    };
    colours now() const {
        colours c;
        for (const look* l : box->get_components_in_children<look>(true)) {
            c.tints.push_back(l->tint);
            for (const look_shape& sh : l->shapes) {
                c.fills.push_back(sh.fill);
                c.outlines.push_back(sh.outline);
            }
        }
        return c;
    }
};

bool whiter(color flashed, color own) {
    return flashed.a == own.a && flashed.r >= own.r && flashed.g >= own.g && flashed.b >= own.b &&
           flashed.r + flashed.g + flashed.b > own.r + own.g + own.b + 0.5f;
}

TEST(HitFlash, WhitensTheModelBrieflyAndGivesBackItsColoursExactly) {
    flash_world w;
    ASSERT_NE(w.box, nullptr);
    const auto own = w.now();

    const look_shape body = w.body->shapes[0], ear = w.ear->shapes[0];
    w.skin->getHitEffect();
    const auto flashed = w.now();
    EXPECT_TRUE(w.skin->isFlashing());
    EXPECT_TRUE(whiter(w.body->shapes[0].fill, body.fill));
    EXPECT_TRUE(whiter(w.body->shapes[0].outline, body.outline));
    EXPECT_TRUE(whiter(w.ear->shapes[0].fill, ear.fill)) << "the inactive part too";
    EXPECT_EQ(flashed.tints, own.tints) << "tints (the effects' fades) are left alone";

    run(w.scene, 0.06);
    EXPECT_EQ(w.now(), flashed) << "still white within the flash";
    run(w.scene, 0.04);
    EXPECT_EQ(w.now(), own);
    EXPECT_FALSE(w.skin->isFlashing());
}

TEST(HitFlash, OverlappingHitsAndAStoppedShakeStillRestoreTheOwnColours) {
    flash_world w;
    ASSERT_NE(w.box, nullptr);
    const auto own = w.now();

    w.skin->getHitEffect();
    run(w.scene, 0.04);
    w.skin->getHitEffect(); // a second blow while the first flash shows
    const auto flashed = w.now();
    run(w.scene, 0.06); // the first flash is over, the second is not
    EXPECT_EQ(w.now(), flashed);
    run(w.scene, 0.06);
    EXPECT_EQ(w.now(), own) << "the second flash must not keep the first one's white as the own colours";

    // A hit-stop holds the flash; switching the skin off mid-flash ends it.
    w.skin->getHitEffect();
    kolva::game::leftFreezeTick = 25;
    run(w.scene, 0.4);
    EXPECT_TRUE(w.skin->isFlashing());
    EXPECT_NE(w.now(), own);
    kolva::game::leftFreezeTick = 0;
    w.skin->set_enabled(false);
    EXPECT_EQ(w.now(), own);
    EXPECT_FALSE(w.skin->isFlashing());

    // A unit removed mid-flash takes its flash with it; the stopped shake touches nothing freed.
    w.skin->set_enabled(true);
    w.skin->getHitEffect();
    const engine::object_ref unitObject(&w.skin->owner()->object());
    unitObject->destroy();
    run(w.scene, 0.2);
    EXPECT_FALSE(unitObject);
}

} // namespace
