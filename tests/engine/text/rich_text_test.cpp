#include "engine/text/rich_text.h"

#include <gtest/gtest.h>

namespace {

TEST(RichText, ColourTagsAreEightUpperCaseHexDigits) {
    EXPECT_EQ(engine::color_tag({1, 0, 0, 1}), "<color=#FF0000FF>");
    // 127.5 and 63.75 round to 128 and 64; components outside [0, 1] are clamped.
    EXPECT_EQ(engine::hex_rgba({0.5f, 0.25f, 1.5f, -1}), "8040FF00");
}

} // namespace
