// The content check lists every value the readers take in a loose form, with its file and line, as notes
// beside the problems: a position of two numbers, a colour of three, a layer mask as a number, a call whose
// argument is converted when it is made, a table's enumeration by number.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/content.h"
#include "game/check/content_check.h"
#include "game/game_classes.h"
#include "support/test_support.h"

namespace {

TEST(lenient_notes, the_content_check_lists_each_loose_form_at_its_line) {
    kolva::register_game_classes();
    kolva_test::temp_dir dir;
    kolva_test::write_file(dir / "settings/layers.json", R"({"layers": {"default": 0, "hero": 3, "wall": 5}})");
    kolva_test::write_file(dir / "ui/box.json", R"({"name": "box", "children": [
  {"name": "flat", "position": [1, 2]},
  {"name": "tinted", "components": [{"type": "image", "color": [1, 0, 0]}]},
  {"name": "solid", "components": [{"type": "box_collider", "mask": 40}]},
  {"name": "named", "position": [1, 2, 0], "components": [
    {"type": "image", "color": "#FF0000FF"}, {"type": "box_collider", "mask": ["hero", "wall"]}]},
  {"name": "lang", "components": [{"type": "ui_lang"}]},
  {"name": "typed", "components": [{"type": "text_input", "method": "setLang", "target": "lang"}]},
  {"name": "pressed", "components": [{"type": "button", "method": "setLang", "target": "lang", "argument": 1}]}
]})");
    kolva_test::write_file(dir / "data/equip_head.xml", R"(<root>
  <equip>
    <defName>cap</defName>
    <part>1</part>
  </equip>
</root>)");
    const engine::content_library content(dir.path());
    kolva::content_report report;
    kolva::check_content(content, report); // the folder lacks most tables: problems, which this test leaves

    std::string notes;
    for (const auto& n : report.notes()) notes += n.text() + "\n";
    const char* expected[] = {
        "ui/box.json:2: position: two numbers read as [x, y, 0]",
        "ui/box.json:3: image.color: three components read as [r, g, b, 1]",
        "ui/box.json:4: box_collider.mask: the number 40 read as a layer mask",
        "ui/box.json:8: text_input \"setLang\" on ui_lang: a text read as a whole number when the call is made",
        "data/equip_head.xml:4: <part> of <equip>: the number 1 read as the enumeration's \"head\"",
    };
    for (const char* e : expected) EXPECT_NE(notes.find(e), std::string::npos) << "no " << e << " in\n" << notes;
    EXPECT_EQ(report.notes().size(), std::size(expected)) << notes;
}

} // namespace
