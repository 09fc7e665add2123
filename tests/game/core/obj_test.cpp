#include "game/core/obj.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/obstacle.h"
#include "support/game_world.h"

namespace {

using kolva::obj;

// A scene object's obj, found through the kept look-up, must be what walking its components finds after every
// change that adds or removes one, destroys the object or gives its slot to another. Each row asks once
// before its changes (so that an answer is kept), then after each change compares the two and the component
// the row expects.
struct world {
    kolva_test::game_world w;
    engine::game_object* o = nullptr;
    obj* first = nullptr;
    obj* second = nullptr;

    engine::game_object& make(const std::string& name) {
        auto& g = w.scene().create(name);
        g.set_active(false); // no callbacks: only the component lists matter here
        return g;
    }
};

struct step {
    std::string what;
    std::function<void(world&)> change;
    std::function<obj*(world&)> expected;
};

TEST(ObjOf, KeptLookUpFollowsTheObjectsComponents) {
    const auto none = [](world&) -> obj* { return nullptr; };
    const auto first = [](world& s) { return s.first; };
    const auto second = [](world& s) { return s.second; };
    const auto addFirst = [](world& s) { s.first = &s.o->add_component<obj>(); };
    const auto removeFirst = [](world& s) { s.o->remove_component(*s.first); };
    const auto endFrame = [](world& s) { s.w.frame(); };
    struct row {
        std::string name;
        std::vector<step> steps;
    };
    const std::vector<row> rows = {
        {"none, then added", {{"add", addFirst, first}}},
        {"removed", {{"add", addFirst, first}, {"remove", removeFirst, none}, {"frame ends", endFrame, none}}},
        {"a derived one first, then removed",
         {{"add obstacle",
           [](world& s) {
               s.second = &s.o->add_component<kolva::obstacle>();
               s.first = &s.o->add_component<obj>();
           },
           second},
          {"remove obstacle", [](world& s) { s.o->remove_component(*s.second); }, first},
          {"frame ends", endFrame, first}}},
        {"another component added after it",
         {{"add", addFirst, first},
          {"add a second obj", [](world& s) { s.second = &s.o->add_component<obj>(); }, first},
          {"remove the first", removeFirst, second}}},
        {"destroyed and its slot reused",
         {{"add", addFirst, first},
          {"destroy, reuse",
           [](world& s) {
               const auto index = s.o->id().index;
               s.o->destroy();
               s.w.frame();
               s.o = &s.make("again");
               ASSERT_EQ(s.o->id().index, index) << "the slot was not reused";
           },
           none},
          {"add to the new object", addFirst, first}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        world s;
        s.o = &s.make("thing");
        ASSERT_EQ(obj::of(s.o), nullptr);
        for (const step& st : r.steps) {
            SCOPED_TRACE(st.what);
            st.change(s);
            // Asked twice: the second answer is the kept one.
            for (int ask = 0; ask < 2; ++ask) {
                EXPECT_EQ(obj::of(s.o), s.o->get_component<obj>());
                EXPECT_EQ(obj::of(s.o), st.expected(s));
            }
        }
    }
    EXPECT_EQ(obj::of(nullptr), nullptr);
}

} // namespace
