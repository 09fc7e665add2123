/*
 * Checks that a look component made from a template keeps its shapes in order with their values,
 * and that a malformed shape is reported with its file and line. Both tests instantiate templates
 * by path from the fixture content, which needs the engine classes registered first.
 */
#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "engine/scene/content.h"
#include "engine/scene/engine_classes.h"
#include "engine/scene/look.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {
struct look_test : ::testing::Test {
    // Declared before the scene, which is given its address: members are destroyed in reverse
    // order, so the library outlives the scene.
    content_library content{KOLVA_FIXTURES "/content"};
    scene s{&content};
    void SetUp() override { register_engine_classes(); }
};
} // namespace

TEST_F(look_test, a_template_look_keeps_its_shapes_in_order_with_their_values) {
    const look* l = s.instantiate("look/marker").get_component<look>();
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->shadow);
    ASSERT_EQ(l->shapes.size(), 4u);
    EXPECT_EQ(l->shapes[0].shape, look_kind::circle);
    EXPECT_FLOAT_EQ(l->shapes[0].at.y, 0.1f);
    EXPECT_FLOAT_EQ(l->shapes[0].radius, 0.4f);
    // A colour byte is divided by 255: 0x7A is 122, about 0.478.
    EXPECT_NEAR(l->shapes[0].outline.b, 0x7A / 255.0f, 1e-6);
    EXPECT_EQ(l->shapes[1].shape, look_kind::rect); // "box" is another name for a rect
    EXPECT_FLOAT_EQ(l->shapes[1].angle, 30);
    EXPECT_FLOAT_EQ(l->shapes[2].size.y, 0.5f); // a text's size is its em height
    EXPECT_EQ(l->shapes[2].text, "Smith");
    ASSERT_EQ(l->shapes[3].points.size(), 3u);
    EXPECT_FLOAT_EQ(l->shapes[3].fill.a, 128 / 255.0f);
}

TEST_F(look_test, a_shape_with_a_stray_or_missing_value_is_a_content_error_at_its_line) {
    const std::pair<const char*, const char*> cases[] = {
        {"look/bad_key", "\"size\" does not belong to a circle shape"},
        {"look/bad_line", "a line needs two \"points\""},
    };
    for (const auto& [path, says] : cases) {
        SCOPED_TRACE(path);
        try {
            s.instantiate(path);
            ADD_FAILURE() << "no error";
        } catch (const content_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(std::string(path) + ".json:4:"), std::string::npos) << what;
            EXPECT_NE(what.find(says), std::string::npos) << what;
        }
    }
}
