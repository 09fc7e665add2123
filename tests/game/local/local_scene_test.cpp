// The localisation table and its label components in a scene driven frame by frame: the language chosen at
// start-up, the labels translated when they start, the saved choice of a language switch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/device/wall_clock.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "engine/store/stores.h"
#include "engine/widgets/text_element.h"
#include "game/data/storage.h"
#include "game/game_classes.h"
#include "game/local/localStr.h"
#include "game/services/ads_manager.h"
#include "support/test_support.h"

namespace {

using kolva::localStr;
using kolva::storage;

// The device language as the locale environment gives it: LANG set, the variables that would win unset.
class device_locale {
public:
    // Must be created before the scene starts, since the language is chosen during loading.
    explicit device_locale(const char* lang) {
        for (const char* name : names) {
            const char* v = std::getenv(name);
            // An empty optional records "was unset", which differs from "was set to nothing". The
            // value is copied because the pointer from getenv may not outlive the changes to the
            // environment that follow.
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
            ::unsetenv(name);
        }
        ::setenv("LANG", lang, 1);
    }
    // Puts back each variable as it was found, unset ones included. Nested objects unwind in
    // reverse order, so the outermost one restores the original environment.
    ~device_locale() {
        for (std::size_t i = 0; i < std::size(names); ++i)
            saved_[i] ? ::setenv(names[i], saved_[i]->c_str(), 1) : ::unsetenv(names[i]);
    }

private:
    // The order here pairs each name with the entry of the same index in saved_.
    static constexpr const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    std::vector<std::optional<std::string>> saved_;
};

// One label for each component kind: "mesh" asks for a code the table lacks, and "plain" has a
// fixed text that only gets a new font. The spacings 1.5 and 2 differ from 1, so a factor applied
// to them shows. The table's object survives scene loads, which the reload tests depend on.
constexpr const char* game_scene = R"({ "objects": [
  { "name": "localStr", "survives": true, "components": [
      { "type": "localStr", "filePath": "local/strings", "font_eng": "latin_ui", "font_global": "world_ui" } ] },
  { "name": "labels", "children": [
      { "name": "ui", "components": [ { "type": "text_element", "font": "title", "line_spacing": 1.5 },
                                      { "type": "local_ui_tx", "code": "hello" } ] },
      { "name": "world", "components": [ { "type": "text_element", "line_spacing": 1.5 },
                                         { "type": "local_3d_tx", "code": "lines" } ] },
      { "name": "mesh", "components": [ { "type": "text_element", "rich_text": false, "line_spacing": 1.5 },
                                        { "type": "local_ui_tm", "code": "missing" } ] },
      { "name": "plain", "components": [ { "type": "text_element", "text": "Play", "font": "body", "line_spacing": 2 },
                                         { "type": "local_ui_font" } ] },
      { "name": "lang", "components": [ { "type": "text_element" }, { "type": "local_lang_bt" } ] } ] } ] })";

// Members are destroyed in reverse order, so the scene goes before the stores and content it was
// built on, and the folder goes last.
struct local_scene : ::testing::Test {
    kolva_test::temp_dir dir;
    std::unique_ptr<engine::content_library> content;
    std::unique_ptr<engine::stores> stores;
    std::unique_ptr<engine::scene> s;

    // Builds a small content folder from scratch, so the expected texts depend on the rows written
    // here and not on the shipped translations.
    void SetUp() override {
        kolva::register_local_classes();
        const std::filesystem::path root = std::filesystem::path(dir.path()) / "content";
        std::filesystem::create_directories(root / "local");
        std::filesystem::create_directories(root / "scene");
        std::filesystem::create_directories(root / "settings");
        std::filesystem::copy_file(std::filesystem::path(KOLVA_CONTENT) / "settings" / "ads.json",
                                   root / "settings" / "ads.json");
        std::filesystem::create_directories(std::filesystem::path(dir.path()) / "data");
        std::string csv = "hello,lines";
        for (int n = 0; n < localStr::languageCount; ++n) csv += "\nhello " + std::to_string(n) + ",up/ndown";
        std::ofstream(root / "local" / "strings.csv", std::ios::binary) << csv;
        std::ofstream(root / "scene" / "game.json", std::ios::binary) << game_scene;
        // A header and two language rows, so only languages 0 and 1 can be looked up.
        std::ofstream(root / "local" / "short.csv", std::ios::binary) << "hello\n안녕\nhello";
        std::ofstream(root / "scene" / "short.json", std::ios::binary)
            << R"({"objects": [{"name": "localStr", "components": [{"type": "localStr", "filePath": "local/short"}]}]})";
        content = std::make_unique<engine::content_library>(root);
        stores = std::make_unique<engine::stores>(std::filesystem::path(dir.path()) / "data");
        storage::attach(stores.get());
    }
    // The scene goes first, while the storage its components may use is still attached.
    void TearDown() override {
        s.reset();
        storage::detach();
    }
    engine::kv_store& prefs() { return stores->preferences; }
    // Loads at once, so components exist on return but no frame has run. Calling it again after
    // s.reset() acts as a restart, because the stores stay in place.
    void start() {
        s = std::make_unique<engine::scene>(content.get());
        s->load_scene_now("game");
    }
    void frame() { s->run_frame({0.02, 1}); }
    // Throws with the label's name when the object is missing. The reference is valid only while
    // the scene that owns the label lives.
    engine::text_element& text(const char* name) {
        engine::game_object* o = s->find(std::string("labels/") + name);
        if (!o) throw std::runtime_error(std::string("no label ") + name);
        return *o->get_component<engine::text_element>();
    }
};

TEST_F(local_scene, StartUpPlaysTheSavedChoiceElseTheDeviceLanguage) {
    struct start_case {
        std::variant<std::monostate, std::int64_t, std::string> saved; // what "lang" holds before start-up
        const char* device;
        int language;
        const char* font;
        bool warns;
    };
    // Valid numbers run from 0 to 12, so 13 and -1 lie just outside on either side. The saved 0
    // shows that zero counts as a choice and is not taken for "nothing saved".
    const start_case cases[] = {
        {{}, "ru_RU.UTF-8", 1, "latin_ui", false}, // Russian only by hand
        {{}, "fr_FR.UTF-8", 3, "world_ui", false},
        {std::int64_t{1}, "ko_KR.UTF-8", 1, "latin_ui", false},
        {std::int64_t{8}, "en_US.UTF-8", 8, "world_ui", false},
        {std::int64_t{0}, "de_DE", 0, "world_ui", false},
        {std::int64_t{13}, "ja_JP.UTF-8", 5, "world_ui", true}, // no such row: the device language
        {std::int64_t{-1}, "vi_VN", 12, "world_ui", true},
        {std::string("fr"), "de_DE", 4, "world_ui", true}, // not a whole number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        // The stores are shared by the whole loop, so the previous case's choice has to go.
        prefs().delete_all();
        if (const auto* n = std::get_if<std::int64_t>(&c.saved)) prefs().set_int("lang", *n);
        if (const auto* t = std::get_if<std::string>(&c.saved)) prefs().set_string("lang", *t);
        // Static, so it would still hold the previous case's value and hide whether this start
        // read the device.
        localStr::systemLanguage.clear();
        device_locale locale(c.device);
        kolva_test::log_capture log;
        start();
        ASSERT_NE(localStr::instance, nullptr);
        EXPECT_EQ(localStr::languageNum, c.language);
        EXPECT_EQ(localStr::localFont, c.font);
        EXPECT_EQ(localStr::getStr("hello"), "hello " + std::to_string(c.language));
        EXPECT_EQ(!log.lines().empty(), c.warns);
        const bool saved = !std::holds_alternative<std::monostate>(c.saved);
        // The device language is read only without a usable choice, and a device pick is never saved.
        EXPECT_EQ(localStr::systemLanguage.empty(), saved && !c.warns);
        if (!saved) {
            EXPECT_FALSE(prefs().has_key("lang"));
        }
        // The static pointer must be cleared with the scene, or the next case's table would find
        // an earlier one in place.
        s.reset();
        EXPECT_EQ(localStr::instance, nullptr);
    }
}

TEST_F(local_scene, LabelsTranslateWhenTheyStart) {
    struct label_case {
        const char* device;
        int language;
        float spacing; // factor on the configured line spacing
        const char* plainFont;
        const char* name;
    };
    const label_case cases[] = {
        {"fr_FR.UTF-8", 3, localStr::lineSpacing_global, "world_ui", "Français"},
        {"en_US.UTF-8", 1, 1.0f, "body", "English"},
        {"zh_TW.UTF-8", 7, localStr::lineSpacing_global, "world_ui", "中文(台灣)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        prefs().delete_all();
        device_locale locale(c.device);
        start();
        // Re-fonted when created; labels wait for their start.
        EXPECT_EQ(text("plain").font, c.plainFont);
        // The configured spacing is 2, and the factor is already applied although no frame has run
        // yet.
        EXPECT_FLOAT_EQ(text("plain").line_spacing, 2 * c.spacing);
        EXPECT_EQ(text("ui").text, "");
        // The first frame runs the labels' start, which fills in the texts.
        frame();
        EXPECT_EQ(text("ui").text, "hello " + std::to_string(c.language));
        EXPECT_EQ(text("world").text, "up\ndown");
        EXPECT_EQ(text("mesh").text, "#none");
        // The spacing is tightened even for "mesh", whose code was not found.
        for (const char* label : {"ui", "world", "mesh"})
            EXPECT_FLOAT_EQ(text(label).line_spacing, 1.5f * c.spacing) << label;
        EXPECT_EQ(text("ui").font, "title"); // labels keep their configured font
        EXPECT_EQ(text("plain").text, "Play");
        EXPECT_EQ(text("lang").text, c.name);
        // Translating again would multiply the spacing twice, giving 1.5 times the factor squared.
        frame(); // translated once: a second frame changes nothing
        EXPECT_FLOAT_EQ(text("ui").line_spacing, 1.5f * c.spacing);
        s.reset();
    }
}

TEST_F(local_scene, LanguageNameFollowsTheLanguageEveryFrame) {
    device_locale locale("de_DE.UTF-8");
    start();
    frame();
    EXPECT_EQ(text("lang").text, "Deutsch");
    // Changes the language in place, with no scene reload, so the same label object has to pick it
    // up.
    localStr::selectLanguage(12);
    frame();
    EXPECT_EQ(text("lang").text, "Tiếng Việt");
}

TEST_F(local_scene, AShortTableIsReportedAndLanguagesPastItAreErrors) {
    device_locale locale("fr_FR.UTF-8");
    // Must exist before the load, which is when the row count is reported.
    kolva_test::log_capture log;
    s = std::make_unique<engine::scene>(content.get());
    s->load_scene_now("short");
    // The header does not count: three lines in the file make two language lines.
    EXPECT_TRUE(log.contains("local/short.csv: 2 language lines, expected 13"))
        << testing::PrintToString(log.lines());
    // The number is not clamped to the rows that exist; it stays 3, and the lookup is what fails.
    EXPECT_EQ(localStr::languageNum, 3);
    EXPECT_THROW(localStr::getStr("hello"), std::out_of_range);
    localStr::selectLanguage(1);
    EXPECT_EQ(localStr::getStr("hello"), "hello");
}

TEST_F(local_scene, ASecondTableDestroysItselfAndTheFirstSurvives) {
    device_locale locale("es_ES.UTF-8");
    start();
    localStr* first = localStr::instance;
    // Unlike load_scene_now, this takes effect in the frame that follows.
    s->load_scene("game"); // the scene comes back with its own copy of the table
    frame();
    EXPECT_EQ(localStr::instance, first);
    frame();
    int tables = 0;
    // Adds 1 for each root that carries a table. Looking at roots is enough because the scene file
    // puts the table at the top level.
    for (const engine::game_object* r : s->roots()) tables += r->get_component<localStr>() != nullptr;
    EXPECT_EQ(tables, 1);
    EXPECT_EQ(localStr::languageNum, 2);
}

TEST_F(local_scene, LanguageSwitchSavesTheChoiceForTheRebuiltScene) {
    device_locale locale("fr_FR.UTF-8");
    start();
    frame();
    s->create("ads").add_component<kolva::ads_manager>();
    frame(); // a first launch dates the last interstitial an interval ago
    localStr* before = localStr::instance;

    // Taken before the switch: the time stored by the first launch lies an interval back, so the
    // check below passes only if setLang moved it forward.
    const engine::ticks switchedAt = engine::wall_clock::current().now();
    localStr::setLang(5);
    EXPECT_GE(kolva::ads_manager::lastTime(), switchedAt) << "the next interstitial waits a full interval";
    // The fallback -1 is no language number, so a missing key cannot pass as a saved choice.
    EXPECT_EQ(prefs().get_int("lang", -1), 5);
    // Destruction is only pending, so the old table can still be read here but not after the
    // coming frames. It has to go: a surviving table would make the rebuilt scene's copy destroy
    // itself, and the old language would stay.
    EXPECT_TRUE(before->object().is_destroy_pending());

    // The scene is rebuilt (as the game controller does after a switch): the new table starts in Japanese.
    s->load_scene("game");
    frame();
    ASSERT_NE(localStr::instance, nullptr);
    EXPECT_EQ(localStr::languageNum, 5);
    // The first frame brought the scene in; this one lets the new labels start before their texts
    // are read.
    frame();
    EXPECT_EQ(text("ui").text, "hello 5");
    EXPECT_EQ(text("lang").text, "日本語");

    // The choice outlives the run: a fresh start on the same stores plays it, whatever the device says.
    s.reset();
    // Overrides the French locale with one that would give 1, so getting 5 can only come from the
    // saved choice.
    device_locale english("en_US.UTF-8");
    start();
    EXPECT_EQ(localStr::languageNum, 5);
}

} // namespace
