#include "engine/physics/spatial_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

namespace engine {
namespace {

struct test_box {
    vec2 lo, hi;
    std::uint16_t bits;
};

bool touches(const test_box& b, vec2 lo, vec2 hi, std::uint16_t mask) {
    return (b.bits & mask) != 0 && !(b.lo.x > hi.x || b.lo.y > hi.y || lo.x > b.hi.x || lo.y > b.hi.y);
}

std::vector<std::uint32_t> asked(const spatial_grid& g, vec2 lo, vec2 hi, std::uint16_t mask) {
    std::vector<std::uint32_t> out;
    g.query(lo, hi, mask, [&](std::uint32_t item) { out.push_back(item); });
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::uint32_t> expected(const std::vector<test_box>& boxes, vec2 lo, vec2 hi, std::uint16_t mask) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = 0; i < boxes.size(); ++i)
        if (touches(boxes[i], lo, hi, mask)) out.push_back(i);
    return out;
}

// Small units, a few floors and walls spanning many cells, a box far away: every query finds exactly the boxes
// a scan of all of them finds, each once, before and after the boxes move.
TEST(spatial_grid, finds_what_a_scan_of_every_box_finds) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> at(-40, 40), size(0.1f, 1.5f), big(5, 60);
    std::vector<test_box> boxes;
    for (int i = 0; i < 300; ++i) {
        const vec2 c{at(rng), at(rng)};
        const vec2 h = i % 25 == 0 ? vec2{big(rng), size(rng)} : vec2{size(rng), size(rng)};
        boxes.push_back({c - h, c + h, static_cast<std::uint16_t>(1u << (i % 3))});
    }
    boxes.push_back({{900, 900}, {901, 901}, 1});
    spatial_grid g;
    g.clear();
    for (std::uint32_t i = 0; i < boxes.size(); ++i) g.add(i, boxes[i].lo, boxes[i].hi, boxes[i].bits);
    g.build();

    auto check_queries = [&] {
        std::uniform_real_distribution<float> r(0, 12);
        for (int q = 0; q < 400; ++q) {
            const vec2 c{at(rng) * 1.3f, at(rng) * 1.3f};
            const float radius = r(rng);
            const std::uint16_t mask = q % 4 == 0 ? 0xffff : static_cast<std::uint16_t>(1u << (q % 3));
            const vec2 lo{c.x - radius, c.y - radius}, hi{c.x + radius, c.y + radius};
            ASSERT_EQ(asked(g, lo, hi, mask), expected(boxes, lo, hi, mask)) << "query " << q;
        }
        EXPECT_EQ(asked(g, {899, 899}, {902, 902}, 1), std::vector<std::uint32_t>{300});
    };
    check_queries();

    // Small moves mostly stay in their cells; a few boxes may leave theirs and are then asked by every query;
    // when too many have, the move is refused and the grid built again. Queries are exact in every state.
    std::uniform_real_distribution<float> step(-1.0f, 1.0f);
    int refused = 0;
    for (int round = 0; round < 5; ++round) {
        for (std::uint32_t i = 0; i < boxes.size(); ++i) {
            const vec2 d{step(rng), step(rng)};
            boxes[i].lo = boxes[i].lo + d;
            boxes[i].hi = boxes[i].hi + d;
            if (!g.update(i, boxes[i].lo, boxes[i].hi)) {
                ++refused;
                g.clear();
                for (std::uint32_t k = 0; k < boxes.size(); ++k) g.add(k, boxes[k].lo, boxes[k].hi, boxes[k].bits);
                g.build();
            }
        }
        check_queries();
    }
    EXPECT_GT(refused, 0) << "the moves should have taken many boxes out of their cells";
}

// Boxes added after the build, boxes given other layers or none (dropped), and both moved after: every query
// finds exactly what a scan finds, until appending is refused for too many boxes out of their cells.
TEST(spatial_grid, appended_and_relayered_boxes_are_found_as_a_scan_finds_them) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> at(-30, 30), size(0.2f, 1.2f), r(0, 10);
    std::vector<test_box> boxes;
    auto random_box = [&](std::uint16_t bits) {
        const vec2 c{at(rng), at(rng)}, h{size(rng), size(rng)};
        return test_box{c - h, c + h, bits};
    };
    for (int i = 0; i < 200; ++i) boxes.push_back(random_box(static_cast<std::uint16_t>(1u << (i % 3))));
    spatial_grid g;
    for (std::uint32_t i = 0; i < boxes.size(); ++i) g.add(i, boxes[i].lo, boxes[i].hi, boxes[i].bits);
    g.build();
    auto check = [&](const char* after) {
        for (int q = 0; q < 200; ++q) {
            const vec2 c{at(rng), at(rng)};
            const float radius = r(rng);
            const std::uint16_t mask = q % 4 == 0 ? 0xffff : static_cast<std::uint16_t>(1u << (q % 3));
            const vec2 lo{c.x - radius, c.y - radius}, hi{c.x + radius, c.y + radius};
            ASSERT_EQ(asked(g, lo, hi, mask), expected(boxes, lo, hi, mask)) << after << ", query " << q;
        }
    };
    struct change {
        const char* what;
        int appended, relayered, dropped;
        bool move_all;
    };
    const change changes[] = {
        {"a few appended", 5, 0, 0, false},
        {"layers changed to ones their cells did not have", 0, 20, 0, false},
        {"dropped", 0, 0, 15, false},
        {"appended, dropped and moved", 3, 5, 5, true},
    };
    for (const change& c : changes) {
        for (int k = 0; k < c.appended; ++k) {
            boxes.push_back(random_box(static_cast<std::uint16_t>(1u << (k % 4))));
            const auto i = static_cast<std::uint32_t>(boxes.size() - 1);
            EXPECT_TRUE(g.append(i, boxes[i].lo, boxes[i].hi, boxes[i].bits)) << c.what;
        }
        for (int k = 0; k < c.relayered + c.dropped; ++k) {
            const auto i = static_cast<std::uint32_t>(rng() % boxes.size());
            boxes[i].bits = k < c.relayered ? static_cast<std::uint16_t>(8u << (k % 2)) : 0;
            g.set_bits(i, boxes[i].bits);
        }
        if (c.move_all)
            for (std::uint32_t i = 0; i < boxes.size(); ++i) {
                const vec2 lo = boxes[i].lo + vec2{0.3f, -0.2f}, hi = boxes[i].hi + vec2{0.3f, -0.2f};
                if (!g.update(i, lo, hi)) break; // refused: left where it was
                boxes[i].lo = lo;
                boxes[i].hi = hi;
            }
        check(c.what);
    }
    // Out of room for boxes outside their cells: refused, but the box is asked all the same.
    bool refused = false;
    for (int k = 0; k < 40 && !refused; ++k) {
        boxes.push_back(random_box(1));
        const auto i = static_cast<std::uint32_t>(boxes.size() - 1);
        refused = !g.append(i, boxes[i].lo, boxes[i].hi, 1);
    }
    EXPECT_TRUE(refused);
    check("appending refused");
}

TEST(spatial_grid, boxes_that_are_not_numbers_are_offered_to_every_query) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    spatial_grid g;
    g.add(0, {0, 0}, {1, 1});
    g.add(1, {nan, 0}, {nan, 1});
    g.add(2, {10, 10}, {11, 11});
    g.build();
    // The caller's exact test then rejects such a box; the grid only must not lose or crash on it.
    std::vector<std::uint32_t> seen;
    g.query({-1, -1}, {0.5f, 0.5f}, 0xffff, [&](std::uint32_t i) { seen.push_back(i); });
    EXPECT_TRUE(std::find(seen.begin(), seen.end(), 0u) != seen.end());
    EXPECT_TRUE(std::find(seen.begin(), seen.end(), 2u) == seen.end());
    // A box turning into no number leaves its cells and is offered to every query from then on.
    ASSERT_TRUE(g.update(0, {nan, nan}, {nan, nan}));
    seen.clear();
    g.query({10.5f, 10.5f}, {12, 12}, 0xffff, [&](std::uint32_t i) { seen.push_back(i); });
    EXPECT_TRUE(std::find(seen.begin(), seen.end(), 0u) != seen.end());
    EXPECT_TRUE(std::find(seen.begin(), seen.end(), 2u) != seen.end());
}

TEST(spatial_grid, an_empty_grid_answers_nothing) {
    spatial_grid g;
    g.build();
    int calls = 0;
    g.query({-5, -5}, {5, 5}, 0xffff, [&](std::uint32_t) { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(g.update(0, {0, 0}, {1, 1}));
}

} // namespace
} // namespace engine
