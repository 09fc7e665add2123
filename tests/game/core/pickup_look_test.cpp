/*
 * Checks what dropped items look like on the floor: the icon and grade frame of equipment and
 * food, and the colour of xp orbs. Items are made bare through the dungeon's makeItem and then
 * filled in by setup or setLvLocal, which return the component. The tests read the result from the
 * look components of its nodes, as sprite paths and tints.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/scene/look.h"
#include "field_scene.h"
#include "game/core/item_equip.h"
#include "game/core/item_xp.h"
#include "game/data/equip.h"
#include "game/data/food.h"

namespace {

using engine::look;
using engine::look_kind;
using kolva::DataBase;
using kolva_test::field_scene;

// The sprite paths a node's look shows.
std::vector<std::string> sprites(const engine::object_ref& node) {
    // A missing node or look gives an empty list, so the comparison in the test fails with a
    // readable message instead of a crash.
    std::vector<std::string> out;
    if (!node) return out;
    if (const look* l = node->get_component<look>())
        for (const engine::look_shape& s : l->shapes)
            if (s.shape == look_kind::sprite) out.push_back(s.sprite);
    return out;
}

TEST(PickupLook, DropShowsItsIconInsideTheFrameOfItsGrade) {
    field_scene f;
    for (int grade = 1; grade <= 4; ++grade) {
        SCOPED_TRACE(grade);
        auto e = DataBase::findEquip(grade, kolva::equip::en_part::weapon);
        ASSERT_NE(e, nullptr);
        auto& d = f.dungeon->makeItem("equip", {}).get_component<kolva::item_equip>()->setup(e, 1);
        EXPECT_EQ(sprites(d.sr_icon), std::vector<std::string>{e->icon()});
        EXPECT_EQ(sprites(d.sr_grade), std::vector<std::string>{"sprite/gradeFrame/" + std::to_string(grade)});
        ASSERT_NE(d.sr_grade->get_component<look>(), nullptr);
        // Grades count from 1 and the colour list from 0, so grade 1 takes entry 0.
        EXPECT_EQ(d.sr_grade->get_component<look>()->tint,
                  d.ar_gradeColor.at(static_cast<std::size_t>(grade - 1)));
    }
    // The same component also accepts food, whose frame follows the food's own grade.
    auto food = DataBase::ar_food.at(0);
    auto& d = f.dungeon->makeItem("equip", {}).get_component<kolva::item_equip>()->setup(food, 1);
    EXPECT_EQ(sprites(d.sr_icon), std::vector<std::string>{food->icon()});
    EXPECT_EQ(sprites(d.sr_grade), std::vector<std::string>{"sprite/gradeFrame/" + std::to_string(food->grade)});
}

TEST(PickupLook, IconNodeWithoutASpriteGetsOne) {
    field_scene f;
    auto& d = *f.dungeon->makeItem("equip", {}).get_component<kolva::item_equip>();
    ASSERT_NE(d.sr_icon->get_component<look>(), nullptr);
    // Takes the template's shapes away, so setup has to add a sprite shape itself and give it a
    // size above zero.
    d.sr_icon->get_component<look>()->shapes.clear();
    auto e = DataBase::findEquip(1, kolva::equip::en_part::head);
    ASSERT_NE(e, nullptr);
    d.setup(e, 1);
    const look& l = *d.sr_icon->get_component<look>();
    ASSERT_EQ(l.shapes.size(), 1u);
    EXPECT_EQ(l.shapes[0].sprite, e->icon());
    EXPECT_GT(l.shapes[0].size.x, 0);
}

TEST(PickupLook, OrbsTakeTheColourOfTheirLevel) {
    field_scene f;
    std::set<std::string> seen;
    for (int lv = 1; lv <= 8; ++lv) {
        auto& orb = f.dungeon->makeItem("xp", {}).get_component<kolva::item_xp>()->setLvLocal(lv);
        const look* l = orb.object().get_component_in_children<look>(true);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->tint, kolva::item_xp::levelColor(lv));
        // Tints are collected as JSON text, which a std::set can order; two levels with equal
        // colours would leave fewer than 8 entries.
        seen.insert(engine::json_text(l->tint));
    }
    EXPECT_EQ(seen.size(), 8u) << "every level its own colour";
    EXPECT_EQ(kolva::item_xp::levelColor(12), kolva::item_xp::levelColor(8)) << "the top colour holds above 8";
}

} // namespace
