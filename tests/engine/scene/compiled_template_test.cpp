// Templates are read once and built from what was read: every build must make the same tree, report the same
// notes and fail the same way as the first.
#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "engine/core/diagnostics.h"
#include "engine/scene/circle_collider.h"
#include "engine/scene/content.h"
#include "engine/scene/describe_json.h"
#include "engine/scene/engine_classes.h"
#include "engine/scene/scene.h"
#include "probe.h"
#include "support/test_support.h"

using namespace engine;
using kolva_test::journal;
using kolva_test::probe;
using kolva_test::temp_dir;
using kolva_test::write_file;

namespace {

// A field described by hand, set on the object itself at each build: it takes its value only while the
// test lets it.
class picky : public component {
    KOLVA_COMPONENT(picky)
public:
    static inline bool accepting = true;
    static inline int sets = 0;
    std::string guard;
};

const class_desc& picky::static_desc() {
    static const class_desc d = [] {
        field_desc f;
        f.name = "guard";
        f.type_name = "string";
        f.set = [](void* self, const json& j) {
            if (!accepting) throw value_error("not taken now");
            ++sets;
            static_cast<picky*>(self)->guard = j.get<std::string>();
        };
        return describe<picky>("picky").base<component>().field(std::move(f)).done();
    }();
    return d;
}

// Everything a build decides about a tree, in creation order: names, flags, transforms, tags, layers, every
// field of every component, and where each probe's reference points (as a path from the root).
std::string outline(const game_object& root, const game_object& o, int depth = 0) {
    std::string s(static_cast<std::size_t>(depth) * 2, ' ');
    s += o.name() + (o.active_self() ? "" : " (inactive)") + " tag=" + o.tag() +
         " layer=" + std::to_string(o.layer()) + " survives=" + (o.survives_scene_load() ? "1" : "0") +
         " at=" + json_text(o.local_position) + " turn=" + json_text(o.local_euler) +
         " scale=" + json_text(o.local_scale) + "\n";
    for (const auto& c : o.components()) {
        const class_desc& d = c->desc();
        s += std::string(static_cast<std::size_t>(depth) * 2 + 2, ' ') + d.name;
        const void* self = d.from_component(c.get());
        for (const class_desc* k = &d; k; k = k->base) {
            for (const field_desc& f : k->fields)
                if (f.get) s += " " + f.name + "=" + field_value(f, self).dump();
            if (k->base) self = k->to_base(const_cast<void*>(self));
        }
        if (const auto* p = dynamic_cast<const probe*>(c.get())) {
            const game_object* t = p->target.get();
            std::string path = "-";
            for (const game_object* at = t; at && at != &root; at = at->parent())
                path = at->name() + (path == "-" ? "" : "/" + path);
            if (t == &root) path = "(root)";
            s += " target=" + path;
        }
        s += "\n";
    }
    for (const game_object* ch : o.children()) s += outline(root, *ch, depth + 1);
    return s;
}

struct compiled_template_test : ::testing::Test {
    content_library content{KOLVA_FIXTURES "/content"};
    scene s{&content};
    std::vector<diagnostic> notes;
    diagnostic_scope scope{[this](const diagnostic& d) { notes.push_back(d); }};
    void SetUp() override {
        register_engine_classes();
        kolva_test::register_probe();
        class_registry::add(picky::static_desc());
        picky::accepting = true;
        picky::sets = 0;
        journal().clear();
    }
};

} // namespace

TEST_F(compiled_template_test, nested_templates_with_overrides_references_and_loose_values_build_alike_each_time) {
    game_object& herd = s.instantiate("tpl/herd");
    const std::string first = outline(herd, herd);
    const auto first_notes = notes;
    const auto first_journal = journal();

    // The enclosing template's overrides and paths: a renamed placed root with a probe added (its path
    // resolves from the enclosing root), a field overridden inside a placed template, the placed template's
    // own references resolved inside it.
    game_object* flock = herd.find("flock");
    ASSERT_NE(flock, nullptr);
    EXPECT_FLOAT_EQ(flock->local_scale.x, 2);
    EXPECT_EQ(herd.get_component<probe>()->target.get(), herd.find("flock/second/eye"));
    EXPECT_EQ(flock->get_component<probe>()->target.get(), herd.find("flock/first"));
    EXPECT_EQ(flock->get_component<probe>()->kind, probe::en_kind::fire);
    EXPECT_EQ(herd.find("flock/second")->get_component<probe>()->power, 9);
    EXPECT_EQ(herd.find("flock/second")->get_component<probe>()->target.get(), herd.find("flock/second/eye"));
    EXPECT_EQ(herd.find("pack/first")->get_component<probe>()->target.get(), herd.find("pack/first/eye"));
    EXPECT_FALSE(herd.find("pack/second/tail")->active_self());
    EXPECT_EQ(herd.find("lenient")->local_position, (vec3{1, 2, 0}));
    EXPECT_EQ(herd.find("wall")->layer(), 8);
    EXPECT_EQ(herd.find("wall")->get_component<circle_collider>()->mask, 3);

    // Every loose value reported at its own file and line, in reading order.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"tpl/herd.json:8", "probe.kind: the number 1 read as the enumeration's \"fire\""},
        {"tpl/lenient.json:3", "active: the number 1 read as true"},
        {"tpl/lenient.json:6", "probe.kind: the number 2 read as the enumeration's \"water\""},
        {"tpl/herd.json:9", "position: two numbers read as [x, y, 0]"},
        {"tpl/herd.json:10", "survives: the number 0 read as false"},
        {"tpl/herd.json:11", "circle_collider.mask: the number 3"},
    };
    ASSERT_EQ(notes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(notes[i].file + ":" + std::to_string(notes[i].line), expected[i].first) << i;
        EXPECT_EQ(notes[i].message.rfind(expected[i].second, 0), 0u) << notes[i].message;
    }

    // Built again (and again, under another parent): the same tree, notes and creation callbacks.
    for (int again = 0; again < 2; ++again) {
        SCOPED_TRACE(again);
        notes.clear();
        journal().clear();
        game_object* parent = again ? &s.create("holder") : nullptr;
        game_object& twin = s.instantiate("tpl/herd", {}, {}, parent);
        EXPECT_NE(&twin, &herd);
        EXPECT_EQ(twin.parent(), parent);
        EXPECT_EQ(outline(twin, twin), first);
        EXPECT_EQ(journal(), first_journal);
        ASSERT_EQ(notes.size(), first_notes.size());
        for (std::size_t i = 0; i < notes.size(); ++i) {
            EXPECT_EQ(notes[i].file, first_notes[i].file);
            EXPECT_EQ(notes[i].line, first_notes[i].line);
            EXPECT_EQ(notes[i].message, first_notes[i].message);
        }
    }
}

TEST_F(compiled_template_test, a_bad_template_fails_alike_on_every_use_and_leaves_nothing) {
    struct bad_case {
        const char* path;
        const char* message; // the whole of it
    };
    const bad_case cases[] = {
        {"tpl/bad_field", "tpl/bad_field.json:5: component \"probe\" has no field \"powr\""},
        {"tpl/bad_ref", "tpl/bad_ref.json:3: no object \"nowhere/at_all\" in this template"},
        // Inside a placed template: at the placement, naming where inside.
        {"tpl/bad_inner",
         "tpl/bad_inner.json:5: no object \"nowhere/at_all\" in this template (in tpl/bad_ref.json:3)"},
    };
    for (const auto& c : cases)
        for (int use = 0; use < 2; ++use) {
            SCOPED_TRACE(std::string(c.path) + " use " + std::to_string(use));
            try {
                s.instantiate(c.path);
                ADD_FAILURE() << "no error";
            } catch (const content_error& e) {
                EXPECT_EQ(std::string(e.what()), c.message);
            }
        }
    EXPECT_EQ(s.object_count(), 0u);
    EXPECT_TRUE(journal().empty());
}

// A field described by hand is set on each object as it is built, so it may fail on a later build of a
// template that built before: that build fails at the value's line and is taken back whole.
TEST_F(compiled_template_test, a_field_set_on_the_object_is_set_at_each_build_and_may_fail_there) {
    EXPECT_EQ(s.instantiate("tpl/picky").get_component<picky>()->guard, "picky");
    s.instantiate("tpl/picky_pack");
    EXPECT_EQ(picky::sets, 2);
    const std::size_t before = s.object_count();

    picky::accepting = false;
    const std::pair<const char*, const char*> cases[] = {
        {"tpl/picky", "tpl/picky.json:4: picky.guard: not taken now"},
        {"tpl/picky_pack", "tpl/picky_pack.json:5: picky.guard: not taken now (in tpl/picky.json:4)"},
    };
    for (const auto& [path, message] : cases)
        for (int use = 0; use < 2; ++use) {
            SCOPED_TRACE(path);
            try {
                s.instantiate(path);
                ADD_FAILURE() << "no error";
            } catch (const content_error& e) {
                EXPECT_EQ(std::string(e.what()), message);
            }
        }
    EXPECT_EQ(s.object_count(), before);
}

// The compiled form is kept per content library and only for its own documents: another library with other
// files under the same paths, or a document of no library changed between builds, builds what it holds now.
TEST_F(compiled_template_test, each_library_and_each_loose_document_builds_what_it_holds) {
    temp_dir a, b;
    write_file(a / "settings/layers.json", R"({"layers": {"default": 0, "unit": 9}})");
    write_file(b / "settings/layers.json", R"({"layers": {"default": 0, "unit": 12}})");
    write_file(a / "tpl/one.json",
               R"({"name": "one", "layer": "unit", "components": [{"type": "probe", "power": 4}]})");
    write_file(b / "tpl/one.json",
               R"({"name": "uno", "layer": "unit", "components": [{"type": "probe", "power": 7}]})");
    for (int round = 0; round < 2; ++round) {
        content_library ca{std::filesystem::path(a.path())}, cb{std::filesystem::path(b.path())};
        scene sa{&ca}, sb{&cb};
        game_object& oa = sa.instantiate("tpl/one");
        game_object& ob = sb.instantiate("tpl/one");
        EXPECT_EQ(oa.name(), "one");
        EXPECT_EQ(oa.layer(), 9);
        EXPECT_EQ(oa.get_component<probe>()->power, 4);
        EXPECT_EQ(ob.name(), "uno");
        EXPECT_EQ(ob.layer(), 12);
        EXPECT_EQ(ob.get_component<probe>()->power, 7);
    }

    json_doc loose =
        parse_json_doc(R"({"name": "loose", "components": [{"type": "probe", "power": 2}]})", "loose");
    EXPECT_EQ(s.instantiate_node(loose, "", nullptr).get_component<probe>()->power, 2);
    loose.root["components"][0]["power"] = 5;
    EXPECT_EQ(s.instantiate_node(loose, "", nullptr).get_component<probe>()->power, 5);
}
