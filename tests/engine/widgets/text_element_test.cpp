/*
 * Builds text elements from small JSON templates in a scene and checks the values their fields
 * take, both when left out and when set, and that bad fields are refused.
 */
#include "engine/widgets/text_element.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/content_error.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"

namespace {

using engine::text_element;

// A template node with one text element configured by the given fields.
text_element& build(engine::scene& s, const std::string& fields) {
    // The fields are spliced in right after the type, so a non-empty string must start with a
    // comma, as in , "line_spacing": 0.64.
    const engine::json_doc doc = engine::parse_json_doc(
        R"({"name": "label", "components": [{"type": "text_element")" + fields + "}]}", "label.json");
    return *s.instantiate_node(doc, "", nullptr).get_component<text_element>();
}

TEST(TextElement, TemplatesConfigureEveryField) {
    engine::class_registry::add(text_element::static_desc());
    engine::scene s;
    const text_element& plain = build(s, "");
    EXPECT_EQ(plain.text, "");
    EXPECT_EQ(plain.font, ""); // the renderer's default font
    EXPECT_FLOAT_EQ(plain.line_spacing, 1);
    EXPECT_TRUE(plain.rich_text);

    const text_element& set = build(
        s,
        R"(, "text": "<color=#FF0000FF>Héros</color>", "font": "global", "line_spacing": 0.64, "rich_text": false)");
    // The colour tags stay in the stored string as written.
    EXPECT_EQ(set.text, "<color=#FF0000FF>Héros</color>");
    EXPECT_EQ(set.font, "global");
    EXPECT_FLOAT_EQ(set.line_spacing, 0.64f);
    EXPECT_FALSE(set.rich_text);

    // A wrongly typed value throws, and so does an unknown key, rather than falling back to
    // defaults.
    EXPECT_THROW(build(s, R"(, "line_spacing": "wide")"), engine::content_error);
    EXPECT_THROW(build(s, R"(, "colour": "red")"), engine::content_error);
}

} // namespace
