// The language buttons: a switch saves the choice and rebuilds the scene "game", keeping what survives scene
// loads, so every text comes back in the new language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "engine/store/stores.h"
#include "engine/widgets/text_element.h"
#include "game/data/storage.h"
#include "game/game_classes.h"
#include "game/local/localStr.h"
#include "game/ui/ui_lang.h"
#include "support/test_support.h"
#include "ui_probe.h"

namespace {

using kolva::localStr;

// Only localStr is marked as surviving, so a reload drops "ui" and builds it again from this text.
// The scene also brings a localStr of its own on each load, so after a reload the survivor and the
// newcomer meet.
constexpr const char* game_scene = R"({ "objects": [
  { "name": "localStr", "survives": true, "components": [ { "type": "localStr", "filePath": "local/strings" } ] },
  { "name": "ui", "children": [
      { "name": "title", "components": [ { "type": "text_element" }, { "type": "local_ui_tx", "code": "hello" } ] },
      { "name": "bt_lang3", "components": [ { "type": "ui_lang" } ] } ] } ] })";

// Members are destroyed in reverse order, so the temporary folder, declared first, outlives the
// stores and the content library that were opened inside it.
struct language_switch : ::testing::Test {
    kolva_test::temp_dir dir;
    std::unique_ptr<engine::content_library> content;
    std::unique_ptr<engine::stores> stores;
    std::unique_ptr<engine::scene> s;

    void SetUp() override {
        kolva::register_game_classes();
        const std::filesystem::path root = std::filesystem::path(dir.path()) / "content";
        std::filesystem::create_directories(root / "local");
        std::filesystem::create_directories(root / "scene");
        std::filesystem::create_directories(std::filesystem::path(dir.path()) / "data");
        // The first line is the key and each line below it is one language, so language n reads
        // line n + 1: number 1 gives "hello 1" and number 3 gives "hello 3".
        std::string csv = "hello";
        for (int n = 0; n < localStr::languageCount; ++n) csv += "\nhello " + std::to_string(n);
        // The unnamed stream closes at the end of its statement, so the table is completely on
        // disk before the content library and the scene come to it.
        std::ofstream(root / "local" / "strings.csv", std::ios::binary) << csv;
        std::ofstream(root / "scene" / "game.json", std::ios::binary) << game_scene;
        content = std::make_unique<engine::content_library>(root);
        stores = std::make_unique<engine::stores>(std::filesystem::path(dir.path()) / "data");
        kolva::storage::attach(stores.get());
        // The choice must be stored before the scene loads, since the first title is expected in
        // language 1.
        stores->preferences.set_int("lang", 1);
        s = std::make_unique<engine::scene>(content.get());
        s->load_scene_now("game");
        ui_test::frame(*s);
    }
    void TearDown() override {
        // The scene goes while the storage is still attached, and the storage is detached before
        // the fixture's members, the stores among them, are destroyed.
        s.reset();
        kolva::storage::detach();
    }
    // The title is looked up again on each call because a reload replaces the object; a pointer
    // kept from before would dangle.
    std::string title() { return s->find("ui/title")->get_component<engine::text_element>()->text; }
};

TEST_F(language_switch, SavesTheChoiceAndRebuildsTheGameSceneKeepingSurvivors) {
    ASSERT_EQ(title(), "hello 1");
    engine::game_object& keeper = s->create("sound");
    keeper.set_survives_scene_load(true);
    const engine::object_ref kept = &keeper;
    // These references turn false once their target is destroyed, which lets the test ask about
    // objects that may be gone.
    const engine::object_ref oldUi = s->find("ui");
    const engine::ref<localStr> oldTable = localStr::instance.get();

    s->find("ui/bt_lang3")->get_component<kolva::ui_lang>()->setLang(3);
    EXPECT_EQ(stores->preferences.get_int("lang", -1), 3);
    ui_test::frame(*s); // the reload happens at the end of this frame
    EXPECT_FALSE(oldUi) << "the old screens went with the scene";
    EXPECT_TRUE(kept) << "a surviving object stays";
    ASSERT_NE(localStr::instance, nullptr);
    EXPECT_FALSE(oldTable) << "the old table went and the new scene brought its own";
    EXPECT_EQ(localStr::languageNum, 3);
    // The new scene arrived only at the end of the previous frame, so it needs a frame of its own
    // before the title is read.
    ui_test::frame(*s);
    EXPECT_EQ(title(), "hello 3");
    int tables = 0;
    // Each root that carries a table adds 1. Had the surviving table stayed beside the one the
    // scene brought, the sum would be 2.
    for (const engine::game_object* r : s->roots()) tables += r->get_component<localStr>() != nullptr;
    EXPECT_EQ(tables, 1);
}

TEST_F(language_switch, ANumberWithoutALanguageChangesNothing) {
    const engine::object_ref ui = s->find("ui");
    // The values are the one just below the first language, the first one past the last, and one
    // far outside.
    for (int bad : {-1, localStr::languageCount, 99}) {
        SCOPED_TRACE(bad);
        kolva_test::log_capture log;
        s->find("ui/bt_lang3")->get_component<kolva::ui_lang>()->setLang(bad);
        ui_test::frame(*s);
        // The fallback -1 differs from the expected 1, so a choice that was erased fails here just
        // as an overwritten one does.
        EXPECT_EQ(stores->preferences.get_int("lang", -1), 1);
        EXPECT_TRUE(ui) << "no reload";
        EXPECT_EQ(localStr::languageNum, 1);
        EXPECT_TRUE(log.contains(std::to_string(bad)));
    }
}

} // namespace
