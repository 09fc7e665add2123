// A small arena run headless twice: the same seed must give the same field frame for frame, another seed
// another one. Randomness enters through spawn points, facings, avoidance and critical rolls, drops and the
// death shows, so a draw that bypasses the run's seeded source, or state left over from a previous run,
// shows up as a different hash.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/scene/box_collider.h"
#include "game/core/hero.h"
#include "game/core/obstacle.h"
#include "game/core/unit.h"
#include "game/core/util.h"
#include "game/data/DataBase.h"
#include "game/flow/dungeon.h"
#include "game/flow/game.h"
#include "support/game_world.h"

namespace {

using engine::vec2;

class arena : kolva_test::game_world {
public:
    explicit arena(std::uint64_t seed)
        : game_world(kolva_test::options([&](kolva_test::world_options& o) {
              o.seed = seed;
              o.database = true;
          })) {
        auto& map = scene().create("arena1");
        map.set_active(false);
        auto& d = map.add_component<kolva::dungeon>();
        d.type = kolva::dungeon::en_type::pk;
        d.regenRadius = 6;
        map.set_active(true);
        box(map, "floor", "floor", {0, 0}, {30, 30}, true);
        box(map, "wall", "wall", {3, 0}, {0.6f, 5}, false);

        auto& h = kolva::util::makeHero(kolva::util::getGenPos(d.regenRadius), 1);
        kolva::game::playerHero = &h;
        hero_ = h.get_component<kolva::hero>();
        for (const char* kind : {"slime", "rat", "goblin", "frog"}) {
            auto& m = kolva::util::makeUnit(kind, kolva::util::getGenPos(d.regenRadius), 1);
            auto* u = m.get_component<kolva::unit>();
            u->setupForMonster(1, 1.5f); // as the map sets up a monster of dungeon 1, floor 1
            u->setup(1);
            monsters_.push_back(u);
        }
        d.makeObstacle("house0", 1, kolva::util::getGenPos(d.regenRadius));
        game_world::frame(frame);
    }
    // The hero walks at the nearest monster and spins whenever it can; monsters walk at the hero (standing
    // in for the player's input and the monster AI).
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            kolva::hero* h = hero_.get();
            if (h && !h->isDead) {
                const vec2 at = h->object().position().xy();
                kolva::unit* nearest = nullptr;
                float best = std::numeric_limits<float>::max();
                for (auto& m : monsters_) {
                    kolva::unit* u = m.get();
                    if (!u || u->isDead) continue;
                    const vec2 to = u->object().position().xy() - at;
                    if (to.length_squared() < best) best = to.length_squared(), nearest = u;
                    u->ctr_move(at - u->object().position().xy());
                }
                if (nearest) h->ctr_move(nearest->object().position().xy() - at);
                if (h->canUseSkill(0)) h->startSpin();
            }
            game_world::frame(frame);
        }
    }

    // Positions, health and alive flags of every world object, in the scene's order.
    std::uint64_t hash() const {
        std::uint64_t hv = 1469598103934665603ull;
        auto mix = [&hv](std::uint32_t v) {
            for (int b = 0; b < 4; ++b) hv = (hv ^ ((v >> (8 * b)) & 0xffu)) * 1099511628211ull;
        };
        auto mixf = [&mix](float f) { mix(std::bit_cast<std::uint32_t>(f)); };
        for (engine::component* c : scene().all_components()) {
            if (!c->desc().is_a(kolva::obj::static_desc())) continue;
            const auto* o = static_cast<const kolva::obj*>(c);
            const engine::vec3 p = o->position();
            mixf(p.x), mixf(p.y), mixf(p.z);
            mix(o->isDead ? 1 : 0);
            if (c->desc().is_a(kolva::unit::static_desc())) mixf(static_cast<const kolva::unit*>(c)->hp());
        }
        return hv;
    }

    int deadMonsters() const {
        int n = 0;
        for (const auto& m : monsters_) n += (!m || m->isDead) ? 1 : 0;
        return n;
    }
    float heroHpShare() const { return hero_ ? hero_->currentHpPer() : 0; }

private:
    static constexpr double frame = 1.0 / 60;

    void box(engine::game_object& parent, const char* name, const char* layer, vec2 at, vec2 size, bool trigger) {
        auto& o = scene().create(name, &parent);
        o.set_layer(content().layers().find(layer));
        o.local_position = {at.x, at.y, 0};
        auto& b = o.add_component<engine::box_collider>();
        b.size = size;
        b.is_trigger = trigger;
    }

    engine::ref<kolva::hero> hero_;
    std::vector<engine::ref<kolva::unit>> monsters_;
};

std::uint64_t runArena(std::uint64_t seed, int frames, int* dead = nullptr, float* heroHp = nullptr) {
    arena a(seed);
    a.run(frames);
    if (dead) *dead = a.deadMonsters();
    if (heroHp) *heroHp = a.heroHpShare();
    return a.hash();
}

TEST(ArenaDeterminism, SameSeedSameFieldOtherSeedOtherField) {
    constexpr int frames = 360; // six seconds
    int dead = 0;
    float heroHp = 0;
    const std::uint64_t first = runArena(42, frames, &dead, &heroHp);
    // The run must be a real fight, or an equal hash would prove little.
    EXPECT_GT(dead, 0) << "the hero kills something";
    EXPECT_LT(heroHp, 1) << "the monsters land blows";
    EXPECT_EQ(runArena(42, frames), first);
    EXPECT_NE(runArena(43, frames), first);
}

} // namespace
