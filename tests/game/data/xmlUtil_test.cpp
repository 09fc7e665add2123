/*
 * Tests how XML text becomes typed records: values, defaults, record order, line numbers and
 * errors. Most tests hand the text to LoadXMLText with a made-up file name, which comes back in
 * errors and notes. That call throws a content_error on the first fault, while LoadXMLEach reports
 * refused records to a callback and keeps the others. A readable but discouraged form goes to the
 * diagnostics sink instead and the record still loads.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "engine/core/content_error.h"
#include "engine/core/diagnostics.h"
#include "engine/scene/content.h"
#include "game/data/equip.h"
#include "game/data/food.h"
#include "game/data/xmlUtil.h"
#include "game/game_classes.h"

namespace {

using kolva::equip;
using kolva::xmlUtil;

// Registering the data classes is enough here, since records are built from text and the DataBase
// lists are not involved.
class XmlUtil : public ::testing::Test {
protected:
    void SetUp() override { kolva::register_data_classes(); }
};

TEST_F(XmlUtil, BuildsRecordsInDocumentOrder) {
    const std::string text = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <note>a value directly under root has no record and is ignored</note>
  <equip>
    <defName>equip_hand_01_02</defName>
    <labelName></labelName>
    <grade> 2 </grade>
    <part>3</part>
    <priceDia>40</priceDia>
    <iconPath><!-- skipped: the first child is a comment -->glove</iconPath>
    <stats>
      <hp>12.5</hp>
      <attackSpeed>0.04</attackSpeed>
    </stats>
  </equip>
  <food>
    <defName>food_x</defName>
    <slot>2</slot>
    <duration>7.5</duration>
    <labelName><![CDATA[skipped: character data first]]></labelName>
    <stats><moveSpeed>0.1</moveSpeed></stats>
  </food>
  <saveableDef><defName> gold coin </defName><part/></saveableDef>
</root>)";
    const auto records = xmlUtil::LoadXMLText(text, "data/test.xml");
    ASSERT_EQ(records.size(), 3u) << "nested stat blocks are not records of the table";

    const auto e = records[0].as<equip>();
    ASSERT_TRUE(e);
    EXPECT_EQ(records[0].line, 4);
    EXPECT_EQ(e->defName, "equip_hand_01_02");
    EXPECT_EQ(e->labelName, "") << "an empty element keeps the default";
    EXPECT_EQ(e->grade, 2);
    EXPECT_EQ(e->part, equip::en_part::hand) << "a number names the enumeration value";
    EXPECT_EQ(e->priceDia, 40);
    // The word glove is not picked up, because a value is read only when the element's first child
    // is plain text. The food's labelName stays empty for the same reason, its first child being
    // character data.
    EXPECT_EQ(e->iconPath, "");
    EXPECT_FLOAT_EQ(e->stats.hp, 12.5f);
    EXPECT_FLOAT_EQ(e->stats.attackSpeed, 0.04f);
    // A stat or field that the text does not mention keeps its default.
    EXPECT_EQ(e->stats.dmg_phy, 0);
    EXPECT_EQ(e->count, 0);
    // as<> also answers for a base class and gives null for an unrelated one, so callers must test
    // the result before using it.
    EXPECT_TRUE(records[0].as<kolva::saveableDef>()) << "an equipment is a saveable record";
    EXPECT_FALSE(records[0].as<kolva::food>());

    const auto f = records[1].as<kolva::food>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->slot, 2);
    EXPECT_FLOAT_EQ(f->duration, 7.5f);
    // The text gives no coolTime, so this 1 is the food's own default.
    EXPECT_FLOAT_EQ(f->coolTime, 1);
    EXPECT_EQ(f->labelName, "");
    EXPECT_FLOAT_EQ(f->stats->moveSpeed, 0.1f);

    const auto plain = records[2].as<kolva::saveableDef>();
    ASSERT_TRUE(plain);
    // Only numbers shed their blanks: grade was written with spaces around it too and still read
    // as 2.
    EXPECT_EQ(plain->defName, " gold coin ") << "text fields keep their blanks";
    EXPECT_FALSE(records[2].as<equip>());
}

// A part given by its number is read, and reported to the diagnostics sink with its file and line; a name is
// the expected form and reports nothing.
TEST_F(XmlUtil, PartNamesAndNumbers) {
    struct part_case {
        const char* text;
        equip::en_part part;
        // Matched as a part of the message, so the rest of its wording may change.
        const char* note; // what the note says, or null for none
    };
    const part_case cases[] = {
        {"weapon", equip::en_part::weapon, nullptr},
        {"head", equip::en_part::head, nullptr},
        {"acc", equip::en_part::acc, nullptr},
        {"0", equip::en_part::weapon, "<part> of <equip>: the number 0 read as the enumeration's \"weapon\""},
        {"3", equip::en_part::hand, "<part> of <equip>: the number 3 read as the enumeration's \"hand\""},
        {"5", equip::en_part::acc, "the number 5 read as the enumeration's \"acc\": write its name"},
    };
    for (const auto& c : cases) {
        std::vector<engine::diagnostic> notes;
        // Collects what is reported while it lives. Declared after notes, so it ends before the
        // vector it writes to, and made anew each round so that notes of one case do not reach the
        // next.
        const engine::diagnostic_scope scope([&](const engine::diagnostic& d) { notes.push_back(d); });
        const auto r = xmlUtil::LoadXMLText(std::string("<root>\n<equip>\n<grade>2</grade>\n<part>") + c.text +
                                                "</part>\n</equip>\n</root>",
                                            "t.xml");
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].as<equip>()->part, c.part) << c.text;
        if (!c.note) {
            // The streamed text is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(notes.empty()) << c.text << ": " << notes.front().message;
            continue;
        }
        ASSERT_EQ(notes.size(), 1u) << c.text;
        EXPECT_EQ(notes[0].file, "t.xml");
        EXPECT_EQ(notes[0].line, 4) << c.text;
        EXPECT_NE(notes[0].message.find(c.note), std::string::npos) << notes[0].message;
    }
}

TEST_F(XmlUtil, BadTablesNameFileLineAndWhatWasExpected) {
    struct bad_case {
        const char* name;
        std::string text;
        int line;
        const char* says;
    };
    const std::string head = "<?xml version=\"1.0\"?>\n<root>\n  <equip>\n";
    const bad_case cases[] = {
        {"not well-formed", head + "    <grade>2</grade>\n  </equipp>\n</root>\n", 5, "not well-formed"},
        {"no root", "<?xml version=\"1.0\"?>\n<table/>\n", 1, "<root>"},
        {"empty file", "", 1, "not well-formed"},
        {"unknown class", "<root>\n  <weapon>\n    <defName>x</defName>\n  </weapon>\n</root>", 2,
         "unknown record class <weapon>"},
        {"unknown field", head + "    <defName>x</defName>\n    <power>3</power>\n  </equip>\n</root>", 5,
         "no field \"power\""},
        {"whole number expected", head + "    <grade>high</grade>\n  </equip>\n</root>", 4, "whole number"},
        {"fraction for a whole number", head + "    <count>1.5</count>\n  </equip>\n</root>", 4, "whole number"},
        {"unknown part", head + "    <part>tail</part>\n  </equip>\n</root>", 4, "unknown value \"tail\""},
        {"part number out of range", head + "    <part>7</part>\n  </equip>\n</root>", 4, "weapon, head"},
        {"number expected", "<root>\n<food>\n<duration>1,5</duration>\n</food>\n</root>", 3, "expected a number"},
        {"a stat block as one text", head + "    <stats>5</stats>\n  </equip>\n</root>", 4, "stat block"},
        {"unknown stat", head + "    <stats>\n      <power>1</power>\n    </stats>\n  </equip>\n</root>", 5,
         "<stats> has no field \"power\""},
        {"record in a value field", head + "    <grade><stats><hp>1</hp></stats></grade>\n  </equip>\n</root>", 4,
         "expects a whole number"},
    };
    for (const auto& c : cases) {
        try {
            xmlUtil::LoadXMLText(c.text, "data/equip_head.xml");
            ADD_FAILURE() << c.name << ": no error";
        } catch (const engine::content_error& e) {
            // File, line and message are checked separately, so a failure shows which of them is
            // wrong.
            EXPECT_EQ(e.file(), "data/equip_head.xml") << c.name;
            EXPECT_EQ(e.line(), c.line) << c.name << ": " << e.what();
            EXPECT_NE(e.message().find(c.says), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

// Records are numbered with the lines of their elements, counted on from one record to the next: every
// record of the shipped tables, and a table whose refused records ask for lines out of order.
TEST_F(XmlUtil, RecordsCarryTheLinesOfTheirElements) {
    const engine::content_library content(KOLVA_CONTENT);
    for (const char* table :
         {"common", "equip_hammer", "equip_head", "equip_body", "equip_hand", "equip_foot", "equip_acc", "food"}) {
        const std::string text = content.read_text(std::string("data/") + table, ".xml");
        std::vector<int> expected;
        pugi::xml_document doc;
        // Comments are kept as nodes so that a record opening with one is seen to start with a
        // comment. Dropped, they would let the element behind them pass as the first child, and
        // this list would no longer follow the loader's rule.
        ASSERT_TRUE(doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_comments));
        // Works out the expected lines independently: a child of root is a record if its first
        // child is an element, and its offset in the text is turned into a line.
        for (pugi::xml_node n = doc.child("root").first_child(); n; n = n.next_sibling())
            if (n.first_child().type() == pugi::node_element)
                expected.push_back(engine::line_of_offset(text, static_cast<std::size_t>(n.offset_debug())));
        std::vector<int> got;
        for (const auto& r : xmlUtil::LoadXMLText(text, table)) got.push_back(r.line);
        // Two empty lists would be equal, so each table must give at least two records.
        ASSERT_GE(got.size(), 2u) << table;
        EXPECT_EQ(got, expected) << table;
    }
    const std::string text = "<root>\n<equip><grade>1</grade></equip>\n<equip>\n<grade>x</grade></equip>\n"
                             "<equip><stats>\n<power>1</power></stats></equip>\n<food>\n<slot>1</slot></food>\n"
                             "</root>";
    std::vector<int> refused;
    // A refused record is left out of the result and reading goes on, so the food after two bad
    // records is still kept.
    const auto kept = xmlUtil::LoadXMLEach(text, "data/t.xml",
                                           [&](const engine::content_error& e) { refused.push_back(e.line()); });
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].line, 2);
    EXPECT_EQ(kept[1].line, 7);
    EXPECT_EQ(refused, (std::vector<int>{4, 6}));
}

TEST_F(XmlUtil, DeeplyNestedTextIsReadWithoutRecursion) {
    // A reader that called itself for each level would go 20000 calls deep here and could run out
    // of stack.
    std::string deep;
    for (int i = 0; i < 20000; ++i) deep += "<a>";
    deep += "x";
    for (int i = 0; i < 20000; ++i) deep += "</a>";
    // The leading n makes plain text the first child, without which the value would not be read at
    // all. The x from the innermost element is then joined to it.
    const auto r = xmlUtil::LoadXMLText("<root><equip><defName>n" + deep + "</defName></equip></root>", "t.xml");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].as<equip>()->defName, "nx") << "a value takes the whole text inside its element";
}

TEST_F(XmlUtil, MissingTableNamesItsFile) {
    const engine::content_library content(KOLVA_FIXTURES);
    try {
        // The table is named without folder or extension; the error must give the full
        // data/no_such_table.xml.
        xmlUtil::LoadXML(content, "no_such_table");
        FAIL() << "no error";
    } catch (const engine::content_error& e) {
        EXPECT_NE(std::string(e.what()).find("data/no_such_table.xml"), std::string::npos) << e.what();
    }
}

} // namespace
