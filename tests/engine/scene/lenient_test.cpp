// Values written in a documented but loose form (two numbers for a position, three components for a colour,
// a layer mask as a number, a call's argument of another kind) are read as always and noted for the content
// check; the expected forms note nothing.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/diagnostics.h"
#include "engine/scene/content.h"
#include "engine/scene/describe_json.h"
#include "engine/scene/physics_queries.h"
#include "engine/scene/scene.h"
#include "probe.h"

using namespace engine;

namespace {

// Default stream formatting drops trailing zeros, so a component of 1.0f prints as "1" and the
// expected texts in the tables can stay short.
std::string text_of(const vec3& v) {
    std::ostringstream s;
    s << v.x << " " << v.y << " " << v.z;
    return s.str();
}
std::string text_of(const color& c) {
    std::ostringstream s;
    s << c.r << " " << c.g << " " << c.b << " " << c.a;
    return s.str();
}

// Builds a reader for one value type: it fills a value-initialised V through json_read and turns
// the result into text, so that rows of different types share one table. The if constexpr keeps
// the text_of call out of the bool version.
template <class V> std::function<std::string(const json&)> reads() {
    return [](const json& j) {
        V v{};
        json_read(j, v);
        if constexpr (std::is_same_v<V, bool>)
            return std::string(v ? "true" : "false");
        else
            return text_of(v);
    };
}

std::function<std::string(const json&)> reads_mask() {
    return [](const json& j) {
        // Built once, on the first read, and shared by later ones. The numbers are bit positions:
        // "hero" is 1 << 3 = 8 and "wall" is 1 << 5 = 32, so the list of both reads as 40.
        static const layer_table layers = [] {
            layer_table t;
            t.set("hero", 3);
            t.set("wall", 5);
            return t;
        }();
        return std::to_string(parse_layer_mask(j, &layers));
    };
}

// A receiver of calls of every argument kind.
struct taker {
    // Written only by the three operations, so a call refused before it reaches one leaves this at
    // its initial value.
    std::string got;
    void whole(int v) { got = "whole " + std::to_string(v); }
    void number(float v) {
        // A stream gives "2.5" where std::to_string would give "2.500000".
        std::ostringstream s;
        s << "number " << v;
        got = s.str();
    }
    void text(std::string v) { got = "text " + v; }
    static const class_desc& desc() {
        static const class_desc d = describe<taker>("lenient_taker")
                                        .op("whole", &taker::whole)
                                        .op("number", &taker::number)
                                        .op("text", &taker::text)
                                        .done();
        return d;
    }
};

} // namespace

TEST(lenient_values, each_loose_form_is_read_as_always_and_noted) {
    struct case_ {
        const char* what;
        std::function<std::string(const json&)> read;
        const char* value; // JSON text
        std::string read_as;
        const char* note; // a part of the note; null: none
    };
    // Loose rows carry a fragment of the note they must cause, strict rows a null. The hexadecimal
    // colour's alpha byte is 80, which is 128, so its expected text is made from 128 / 255.0f by
    // the same text_of and rounds the same way as the value read.
    const case_ cases[] = {
        {"a position of three", reads<vec3>(), "[1, 2, 3]", "1 2 3", nullptr},
        {"a position of two", reads<vec3>(), "[1, 2]", "1 2 0", "two numbers read as [x, y, 0]"},
        {"a colour in hexadecimal", reads<color>(), "\"#FF000080\"", text_of(color{1, 0, 0, 128 / 255.0f}),
         nullptr},
        {"a colour of four", reads<color>(), "[1, 0.5, 0, 0.25]", "1 0.5 0 0.25", nullptr},
        {"a colour of three", reads<color>(), "[1, 0.5, 0]", "1 0.5 0 1", "three components read as [r, g, b, 1]"},
        {"a flag", reads<bool>(), "true", "true", nullptr},
        {"a flag as a number", reads<bool>(), "0", "false", "the number 0 read as false"},
        {"a mask by name", reads_mask(), "\"wall\"", "32", nullptr},
        {"a mask as a list of names", reads_mask(), "[\"hero\", \"wall\"]", "40", nullptr},
        {"no layers as an empty list", reads_mask(), "[]", "0", nullptr},
        {"a mask as a number", reads_mask(), "40", "40", "the number 40 read as a layer mask"},
        {"no layers as a number", reads_mask(), "0", "0", "the number 0 read as a layer mask"},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops a note left by earlier work, so the one taken after the read can only come from
        // this row.
        take_lenient_note();
        EXPECT_EQ(c.read(json::parse(c.value)), c.read_as);
        const std::string note = take_lenient_note();
        // A loose form must be noted with the right words; an expected form must leave no note,
        // which guards against warnings on good content.
        if (c.note) {
            EXPECT_NE(note.find(c.note), std::string::npos) << note;
        } else {
            EXPECT_EQ(note, "");
        }
    }
}

TEST(lenient_values, a_calls_argument_of_another_kind_is_converted_and_noted) {
    struct case_ {
        const char* op;
        call_arg arg;
        const char* got; // null: refused
        bool noted;
    };
    // Conversion depends on the value as well as the kind: 2.0f passes as the whole number 2 while
    // 2.5f is refused. A whole number given to a float operation counts as an expected form and is
    // not noted, but one given to a text operation is.
    const case_ cases[] = {
        {"whole", 3, "whole 3", false},
        {"whole", std::string("3"), "whole 3", true},
        {"whole", 2.0f, "whole 2", true},
        {"whole", 2.5f, nullptr, false},
        {"whole", std::string("three"), nullptr, false},
        {"number", 3, "number 3", false},
        {"number", 2.5f, "number 2.5", false},
        {"number", std::string("2.5"), "number 2.5", true},
        {"text", std::string("abc"), "text abc", false},
        {"text", 7, "text 7", true},
        {"text", 2.5f, nullptr, false},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " given " + describe_arg(c.arg));
        // A new receiver for each row, so a result from the row before cannot pass for this one.
        taker t;
        take_lenient_note();
        if (c.got) {
            EXPECT_TRUE(taker::desc().invoke(&t, c.op, c.arg));
            EXPECT_EQ(t.got, c.got);
        } else {
            // Refusal is an exception, and the receiver must be untouched: the argument is
            // converted before the method runs.
            EXPECT_THROW(taker::desc().invoke(&t, c.op, c.arg), value_error);
            EXPECT_EQ(t.got, "");
        }
        const std::string note = take_lenient_note();
        EXPECT_EQ(!note.empty(), c.noted) << note;
        // What the content check says of the same call before it is made.
        const arg_kind given = std::holds_alternative<int>(c.arg)     ? arg_kind::whole
                               : std::holds_alternative<float>(c.arg) ? arg_kind::number
                                                                      : arg_kind::text;
        const arg_kind wanted = taker::desc().find_op(c.op)->arg;
        // The check by kind knows only that a float is given where a whole number is wanted, not
        // whether it is 2.0 or 2.5. It can therefore be compared with the real call only for rows
        // the call accepts.
        if (c.got) {
            EXPECT_EQ(!lenient_arg_note(given, wanted).empty(), c.noted);
        }
    }
}

// A call by name that converts its argument reports it with the caller and the object called.
TEST(lenient_values, a_converted_call_is_reported_with_its_caller_and_target) {
    kolva_test::register_probe();
    std::vector<diagnostic> notes;
    // Collects diagnostics into the vector by reference, so the vector is declared first and
    // outlives the scope.
    const diagnostic_scope scope([&](const diagnostic& d) { notes.push_back(d); });
    scene s;
    game_object& button = s.create("button");
    game_object& target = s.create("target");
    auto& p = target.add_component<kolva_test::probe>();
    target.invoke("hit", std::string("4"), caller(button));
    EXPECT_EQ(p.hits, 4);
    // Stops the test here if the count is off, because the lines below index the first note.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].message.find("button"), std::string::npos) << notes[0].message;
    EXPECT_NE(notes[0].message.find("target \"hit\": the argument text \"4\" read as the whole number 4"),
              std::string::npos)
        << notes[0].message;

    // Without this the note from the text argument would still be in the list. The second call
    // passes an int, so it adds 2 to the 4 hits and reports nothing.
    notes.clear();
    target.invoke("hit", 2, caller(button));
    EXPECT_EQ(p.hits, 6);
    EXPECT_TRUE(notes.empty()) << notes.front().message;
}
