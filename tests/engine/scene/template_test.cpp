/*
 * Builds object trees from JSON templates and scene files in a fixture folder and checks the
 * trees, component fields, error texts and diagnostics that come out. One content library and one
 * scene serve each test; probe components write "name:event" lines to a journal outside the
 * fixture, which shows the order in which creation and enabling ran. The journal is emptied before
 * each test, so its contents belong to the current one.
 */
#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "engine/core/diagnostics.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "probe.h"

using namespace engine;
using kolva_test::journal;
using kolva_test::probe;

namespace {
// The library is declared before the scene because the scene keeps its address; members are
// destroyed in reverse, so the scene goes first.
struct template_test : ::testing::Test {
    content_library content{KOLVA_FIXTURES "/content"};
    scene s{&content};
    void SetUp() override {
        kolva_test::register_probe();
        journal().clear();
    }
};
} // namespace

TEST_F(template_test, a_template_builds_its_tree_then_runs_creation_for_the_whole_of_it) {
    game_object& c = s.instantiate("tpl/creature", {5, 6, 0});
    EXPECT_EQ(c.name(), "creature");
    EXPECT_EQ(c.tag(), "Monster");
    EXPECT_EQ(c.layer(), 9);
    EXPECT_FLOAT_EQ(c.position().x, 5);
    ASSERT_EQ(c.child_count(), 2u);
    EXPECT_FALSE(c.find("tail")->active_self());
    // Creation for the whole active tree before any enable; the inactive tail waits.
    EXPECT_EQ(journal(), (std::vector<std::string>{"body:create", "eye:create", "body:enable", "eye:enable"}));

    // The template gives these fields as JSON text: the enumeration arrives by name, and the
    // reference is resolved against the finished tree.
    probe* body = c.get_component<probe>();
    EXPECT_EQ(body->power, 3);
    EXPECT_EQ(body->kind, probe::en_kind::fire);
    EXPECT_EQ(body->target.get(), c.find("eye")); // a reference by path inside the template
    EXPECT_FLOAT_EQ(c.find("eye")->position().y, 7);
}

TEST_F(template_test, templates_nest_with_overrides) {
    game_object& pack = s.instantiate("tpl/pack");
    ASSERT_EQ(pack.child_count(), 2u);
    EXPECT_EQ(pack.child(0)->name(), "first");
    EXPECT_FLOAT_EQ(pack.child(0)->position().x, 2);
    EXPECT_EQ(pack.child(0)->get_component<probe>()->power, 3);
    EXPECT_EQ(pack.child(1)->get_component<probe>()->power, 9); // a field overridden by the enclosing template
    // The reference leads to the second child's own eye, so two copies of one template don't share
    // targets.
    EXPECT_EQ(pack.child(1)->get_component<probe>()->target.get(), pack.child(1)->find("eye"));
    // The override changes the probe that the inner template made; a count of 2 would mean it had
    // added another.
    EXPECT_EQ(pack.child(1)->get_components<probe>().size(), 1u);
}

TEST_F(template_test, bad_templates_name_the_file_the_line_and_what_was_expected) {
    struct bad_case {
        const char* path;
        const char* where;
        const char* says;
    };
    const bad_case cases[] = {
        {"tpl/bad_field", "tpl/bad_field.json:5:", "has no field \"powr\""},
        {"tpl/bad_type", "tpl/bad_type.json:5:", "unknown component \"no_such_component\""},
        {"tpl/bad_value", "tpl/bad_value.json:6:", "one of phy, fire, water"},
        {"tpl/bad_syntax", "tpl/bad_syntax.json:4:", ""},
        {"tpl/bad_key", "tpl/bad_key.json:3:", "unknown key \"colour\""},
        {"tpl/bad_ref", "tpl/bad_ref.json:3:", "no object \"nowhere/at_all\""},
        {"tpl/missing", "tpl/missing.json", "no such content file"},
        {"../outside", "../outside", "inside the content folder"},
    };
    // All rows run on the same scene, so the object count and journal checked after the loop cover
    // every failed build together.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            s.instantiate(c.path);
            ADD_FAILURE() << "no error";
        } catch (const content_error& e) {
            const std::string what = e.what();
            // rfind with position 0 tries just the start of the text, so the message has to begin
            // with the file and line.
            EXPECT_EQ(what.rfind(c.where, 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
    // Nothing of the failed trees is left behind, and nothing of them ran.
    EXPECT_EQ(s.object_count(), 0u);
    EXPECT_TRUE(journal().empty());
}

// Values written in a form other than the expected one are read as always, and each is reported with its
// file and line; values in the expected form report nothing.
TEST_F(template_test, lenient_values_are_reported_with_their_place) {
    std::vector<diagnostic> notes;
    // The callback fills notes by reference, so notes is declared first and outlives the scope.
    // The scope lasts to the end of the test and also hears the second instantiate.
    const diagnostic_scope scope([&](const diagnostic& d) { notes.push_back(d); });
    game_object& o = s.instantiate("tpl/lenient");
    EXPECT_TRUE(o.active_self());
    EXPECT_EQ(o.get_component<probe>()->kind, probe::en_kind::water);
    // An assertion that stops the test here, as the lines below index both entries.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].file, "tpl/lenient.json");
    EXPECT_EQ(notes[0].line, 3);
    EXPECT_NE(notes[0].message.find("active: the number 1 read as true"), std::string::npos) << notes[0].message;
    EXPECT_EQ(notes[1].file, "tpl/lenient.json");
    EXPECT_EQ(notes[1].line, 6);
    EXPECT_NE(notes[1].message.find("probe.kind: the number 2 read as the enumeration's \"water\""),
              std::string::npos)
        << notes[1].message;

    notes.clear();
    s.instantiate("tpl/creature");
    EXPECT_TRUE(notes.empty()) << notes.front().message;
}

TEST_F(template_test, loading_a_scene_replaces_everything_but_the_survivors) {
    s.load_scene("first");
    s.run_frame({0.02, 1});
    ASSERT_NE(s.find("keeper"), nullptr);
    ASSERT_NE(s.find("level"), nullptr);
    // Held as object_ref and not as pointers: the level object is gone after the second load, and
    // a reference can still be asked whether its object lives.
    object_ref keeper = s.find("keeper"), level = s.find("level");
    s.load_scene("second");
    s.run_frame({0.02, 1});
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(level);
    EXPECT_NE(s.find("creature"), nullptr);
    EXPECT_EQ(s.scene_name(), "second");
}
