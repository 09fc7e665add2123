// The content check finds every name a screen, a back key or an animation uses that reaches nothing, at the
// line of the component that uses it; the shipped content has none.
#include "game/ui/content_calls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/content.h"
#include "game/game_classes.h"
#include "support/test_support.h"

namespace {

// Each report is flattened to one "file:line: message" string, so a single substring search can
// pin the file, the line and the wording together.
struct found {
    std::vector<std::string> problems; // "file:line: message"
    bool has(const std::string& needle) const {
        for (const auto& p : problems)
            if (p.find(needle) != std::string::npos) return true;
        return false;
    }
};

// The game's classes are registered first, since names are judged against what classes describe.
// The callback writes into the local list by reference, which is sound because the list is
// returned only after the check has ended.
found check(const engine::content_library& content) {
    kolva::register_game_classes();
    found f;
    kolva::content_calls::check(content, [&](std::string file, int line, std::string message) {
        f.problems.push_back(file + ":" + std::to_string(line) + ": " + message);
    });
    return f;
}

void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(content_calls, the_shipped_content_names_only_what_exists) {
    const engine::content_library content(KOLVA_CONTENT);
    const found f = check(content);
    // The streamed front() is evaluated only when the expectation fails, which means the list is
    // not empty then.
    EXPECT_TRUE(f.problems.empty()) << f.problems.front();
}

TEST(content_calls, every_name_that_reaches_nothing_is_reported_at_its_line) {
    kolva_test::temp_dir dir;
    write(std::filesystem::path(dir.path()) / "ui/box.json", R"({"name": "box", "children": [
  {"name": "panel", "components": [{"type": "Panel"}]},
  {"name": "ok", "components": [
    {"type": "button", "method": "hide", "target": "panel"}]},
  {"name": "typo", "components": [
    {"type": "button", "method": "hdie", "target": "panel"}]},
  {"name": "wrong", "components": [
    {"type": "button", "method": "OnBtClick", "target": "panel"}]},
  {"name": "back", "components": [
    {"type": "androidEscapeFunc", "func": [{"target": "nowhere", "method": "hide"}, {"method": "shwo"}]}]}
]})");
    write(std::filesystem::path(dir.path()) / "anim/rig.json", R"({
  "parameters": [],
  "layers": [ { "name": "body", "default": "idle",
    "states": [ { "name": "idle", "length": 1, "loop": true,
                  "events": [ { "at": 0.5, "name": "FootL" }, { "at": 0.7, "name": "Stpe" } ] } ] } ]
})");
    const engine::content_library content(dir.path());
    const found f = check(content);
    EXPECT_TRUE(f.has("ui/box.json:6: button \"hdie\": no class describes an operation \"hdie\""));
    EXPECT_TRUE(f.has("ui/box.json:8: button \"OnBtClick\": panel has no component with that operation"));
    EXPECT_TRUE(f.has("ui/box.json:10: back key: no object \"nowhere\" to call"));
    EXPECT_TRUE(f.has("ui/box.json:10: androidEscapeFunc \"shwo\": no class describes"));
    EXPECT_TRUE(f.has("anim/rig.json:4: animation event \"Stpe\""));
    EXPECT_FALSE(f.has("\"hide\"")) << "the panel hides";
    EXPECT_FALSE(f.has("FootL")) << "an event some class describes";
    // The exact count catches false reports that the searches above would miss: three from buttons
    // and missing targets, one from "shwo", one from "Stpe".
    EXPECT_EQ(f.problems.size(), 5u);
}

} // namespace

TEST(code_calls, the_names_code_calls_by_are_described_and_a_wrong_one_fails_naming_it) {
    kolva::register_game_classes();
    {
        // The inner scope ends this capture before the deliberately wrong calls below are made.
        kolva_test::call_failures failures;
        EXPECT_EQ(kolva::check_code_calls(kolva::code_calls()), 0);
        EXPECT_TRUE(failures.all().empty());
    }
    // One right pair, one wrong operation and one wrong class, so two failures are expected.
    const std::vector<kolva::code_call> wrong{{"game", "revive"}, {"game", "reviv"}, {"gam", "revive"}};
    kolva_test::call_failures failures;
    EXPECT_EQ(kolva::check_code_calls(wrong), 2);
    // The closing quote is part of the needle: "reviv" alone would also match inside "revive".
    EXPECT_EQ(failures.count({"game", "reviv\""}), 1);
    EXPECT_EQ(failures.count({"gam\""}), 1);
}
