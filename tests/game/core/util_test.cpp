/*
 * Checks how util turns damage colours into text tags. The component builds one tag per colour
 * when it is created, and the static lookup reads them through util::instance, using default
 * colours once that is null.
 */
#include "game/core/util.h"

#include <gtest/gtest.h>

#include "engine/scene/scene.h"

namespace {

using kolva::dmg;
using kolva::util;

TEST(Util, BuildsOneColourTagPerDamageType) {
    engine::scene scene;
    auto& o = scene.create("util");
    auto& u = o.add_component<util>();
    EXPECT_EQ(util::instance, &u);
    ASSERT_EQ(u.ar_dmgTypeColor_code.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(u.ar_dmgTypeColor_code[i], util::colorCode(u.ar_dmgTypeColor[i]));
    EXPECT_EQ(util::colorCode({1, 0, 0, 1}), "<color=#FF0000FF>");
    EXPECT_EQ(util::dmgTypeColorCode(dmg::en_type::water), u.ar_dmgTypeColor_code[2]);

    o.destroy();
    scene.advance(0.02);
    EXPECT_EQ(util::instance, nullptr);
    // Without a toolbox the default colours serve.
    EXPECT_EQ(util::dmgTypeColorCode(dmg::en_type::fire), util::colorCode(util::defaultDmgTypeColors()[1]));
}

TEST(Util, ConfiguredColoursAndAShortList) {
    engine::scene scene;
    auto& o = scene.create("util");
    o.set_active(false); // configure before it is created, as a template does
    auto& u = o.add_component<util>();
    // An alpha of 0.5 is 127.5 of 255, rounded to 128 and written as 80. Two colours cannot serve
    // four damage types, so the lookup for air must throw.
    u.ar_dmgTypeColor = {{0, 0, 1, 0.5f}, {1, 1, 1, 1}};
    o.set_active(true);
    EXPECT_EQ(u.ar_dmgTypeColor_code, (std::vector<std::string>{"<color=#0000FF80>", "<color=#FFFFFFFF>"}));
    EXPECT_THROW(util::dmgTypeColorCode(dmg::en_type::air), std::out_of_range);
}

} // namespace
