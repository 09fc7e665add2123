/*
 * Tests the content checker by damaging copies of the shipped content. Each breaker function below
 * spoils a content_copy and returns the problems this should cause, as file, line and message
 * part; the tests then run the checker, its command or the game itself over the copy and compare.
 * Since a breaker writes to its own copy alone, cases do not affect one another. Tests that call
 * the checker directly register the game classes first, while those that go through run_command
 * alone do not.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "app/commands.h"
#include "app/options.h"
#include "engine/scene/content.h"
#include "game/check/content_check.h"
#include "game/check/text_codes.h"
#include "game/data/CSVReader.h"
#include "game/game_classes.h"
#include "game/local/askedCodes.h"
#include "game/local/localStr.h"
#include "support/test_support.h"

using namespace kolva;
using namespace kolva::app;
namespace fs = std::filesystem;

namespace {

using kolva_test::line_at;
using kolva_test::read_file;
using kolva_test::write_file;

// A final newline adds no empty line at the end: "a\nb\n" gives two lines. Index i holds line i +
// 1 of the file.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Each line gets its newline, the last one too, so split_lines followed by join_lines keeps the
// line numbers.
std::string join_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

// A copy of the shipped content for one case to break.
class content_copy {
public:
    // The copy is made in the constructor's body, when dir_ already exists although it is declared
    // last. The folder root() names need not exist before: copy creates it.
    content_copy() { fs::copy(KOLVA_CONTENT, root(), fs::copy_options::recursive); }
    fs::path root() const { return fs::path(dir_.path()) / "content"; }
    std::string text(const std::string& file) const { return read_file(root() / file); }
    void write(const std::string& file, const std::string& text) { write_file(root() / file, text); }
    void remove(const std::string& file) { fs::remove(root() / file); }

    // Replaces occurrence `nth` (from 0) of `from` by `to`; the line it was on.
    int replace(const std::string& file, const std::string& from, const std::string& to, int nth = 0) {
        std::string t = text(file);
        std::size_t at = t.find(from);
        // Each further search starts behind the previous match, so matches do not overlap; nth = 1
        // finds the second one.
        for (; nth > 0 && at != std::string::npos; --nth) at = t.find(from, at + from.size());
        if (at == std::string::npos) {
            ADD_FAILURE() << file << " has no " << from;
            return -1;
        }
        t.replace(at, from.size(), to);
        write(file, t);
        // The text before the match is untouched by the replacement, so the line is the same in
        // the old and the new text.
        return line_at(t, at);
    }

    // Sets the cell of a column (by its header name) on a line of a comma-separated table.
    void set_cell(const std::string& file, int line, const std::string& column, const std::string& value) {
        std::vector<std::string> lines = split_lines(text(file));
        const auto header = kolva::CSVReader::splitCells(lines[0]);
        const auto col = std::find(header.begin(), header.end(), column) - header.begin();
        std::vector<std::string> cells;
        for (auto c : kolva::CSVReader::splitCells(lines[line - 1])) cells.emplace_back(c);
        // An unknown column leaves col at the header's size, past the end of a row of equal
        // length, and this stops before the write there. The assertion ends this method alone: the
        // breaker that called it goes on.
        ASSERT_LT(static_cast<std::size_t>(col), cells.size()) << file << " has no column " << column;
        cells[col] = value;
        std::string joined;
        for (std::size_t i = 0; i < cells.size(); ++i) joined += (i ? "," : "") + cells[i];
        lines[line - 1] = joined;
        write(file, join_lines(lines));
    }

    // Drops every <tag> record holding all the needles; the line of the table's <root>.
    int remove_records(const std::string& file, const std::string& tag, const std::vector<std::string>& needles) {
        std::string t = text(file);
        const std::string open = "<" + tag + ">", close = "</" + tag + ">";
        int removed = 0;
        for (std::size_t at = t.find(open); at != std::string::npos; at = t.find(open, at)) {
            const std::size_t end = t.find(close, at) + close.size();
            const std::string rec = t.substr(at, end - at);
            if (std::all_of(needles.begin(), needles.end(),
                            [&](const auto& n) { return rec.find(n) != rec.npos; })) {
                // at stays put after an erase, since the text behind has moved up to it; a record
                // that is kept is stepped over.
                t.erase(at, end - at);
                ++removed;
            } else {
                at = end;
            }
        }
        // Needles that fit no record would leave the copy whole, and the case would then fail for
        // a misleading reason.
        EXPECT_GT(removed, 0) << file << " has no such " << tag;
        write(file, t);
        // A kind of record that is gone has no line of its own, so the problem is expected at the
        // table's root element, looked up in the shortened text.
        return line_at(t, t.find("<root"));
    }

private:
    kolva_test::temp_dir dir_;
};

struct expected {
    std::string file;
    int line;
    std::string says; // a part of the message
};
using breaker = std::function<std::vector<expected>(content_copy&)>;

// ---- the ways a copy is broken ----

std::vector<expected> drop_weight_not_a_number(content_copy& c) {
    c.set_cell("equipDropPer.csv", 4, "2", "lots");
    return {{"equipDropPer.csv", 4, "the grade 2 weight of dungeon 3 is not a number: \"lots\""}};
}

std::vector<expected> dungeon_without_drops(content_copy& c) {
    for (const char* grade : {"1", "2", "3", "4"}) c.set_cell("equipDropPer.csv", 3, grade, "0");
    return {{"equipDropPer.csv", 3, "dungeon 2 has no weight above 0"}};
}

std::vector<expected> comma_outside_quotes_in_a_crlf_table(content_copy& c) {
    // Saved by an editor that writes a byte-order mark and CR LF: lines are still counted as it shows them.
    std::vector<std::string> lines = split_lines(c.text("equipDropPer.csv"));
    std::string text = "\xEF\xBB\xBF";
    for (std::size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i == 4 ? ",stray" : "") + "\r\n";
    c.write("equipDropPer.csv", text);
    // The count is taken from the table's own header, so a new column does not upset the case: 5
    // header cells would make this 6.
    const std::string cells = std::to_string(kolva::CSVReader::splitCells(lines[0]).size() + 1);
    return {{"equipDropPer.csv", 5, cells + " cells, the header has"}};
}

std::vector<expected> xml_value_not_a_number(content_copy& c) {
    const int line = c.replace("data/food.xml", "<grade>1</grade>", "<grade>one</grade>");
    return {{"data/food.xml", line, "expected a whole number, got \"one\""}};
}

std::vector<expected> unknown_record_class(content_copy& c) {
    const int line = c.replace("data/equip_head.xml", "<equip>", "<equipment>");
    // The closing tag is renamed with the opening one so that the XML stays well formed and the
    // unknown class is the one problem.
    c.replace("data/equip_head.xml", "</equip>", "</equipment>");
    return {{"data/equip_head.xml", line, "unknown record class <equipment>"}};
}

std::vector<expected> unknown_field(content_copy& c) {
    const int line = c.replace("data/equip_body.xml", "<grade>", "<grad>");
    c.replace("data/equip_body.xml", "</grade>", "</grad>");
    return {{"data/equip_body.xml", line, "<equip> has no field \"grad\""}};
}

std::vector<expected> missing_table(content_copy& c) {
    c.remove("data/equip_acc.xml");
    return {{"data/equip_acc.xml", 0, "no such content file"}};
}

std::vector<expected> language_text_missing(content_copy& c) {
    c.set_cell("local/localStr.csv", 5, "ok", "");
    return {{"local/localStr.csv", 5, "no Français (3) text for \"ok\""}};
}

std::vector<expected> language_line_missing(content_copy& c) {
    std::vector<std::string> lines = split_lines(c.text("local/localStr.csv"));
    lines.resize(13); // the header and twelve languages
    c.write("local/localStr.csv", join_lines(lines));
    // The line reported is the one after the last, where language 12 belongs: 12 + 2 = 14.
    return {
        {"local/localStr.csv", 14, "12 language lines, the game has 13 languages: no line for Tiếng Việt (12)"}};
}

std::vector<expected> grade4_gold_food_removed(content_copy& c) {
    // A record must hold both needles to go, so grade 4 food without a gold price would stay.
    const int root = c.remove_records("data/food.xml", "food", {"<grade>4</grade>", "<priceGold>"});
    return {{"data/food.xml", root, "no grade 4 food sold for gold only"}};
}

std::vector<expected> grade3_hand_equipment_removed(content_copy& c) {
    const int root = c.remove_records("data/equip_hand.xml", "equip", {"<grade>3</grade>"});
    return {{"data/equip_hand.xml", root, "no grade 3 equipment for the part hand"}};
}

std::vector<expected> template_with_bad_key(content_copy& c) {
    const std::string t = read_file(fs::path(KOLVA_FIXTURES) / "app/bad_key.json");
    c.write("ui/bad_key.json", t);
    // The line is looked up in the fixture's text, so the fixture can be rearranged without
    // touching a number here.
    return {{"ui/bad_key.json", line_at(t, t.find("\"colour\"")), "unknown key \"colour\""}};
}

std::vector<expected> label_code_without_text(content_copy& c) {
    const std::string t = read_file(fs::path(KOLVA_FIXTURES) / "app/untranslated_label.json");
    c.write("ui/untranslated_label.json", t);
    return {{"ui/untranslated_label.json", line_at(t, t.find("\"code\"")),
             "no text for \"banner_title_nowhere\" in local/localStr.csv"}};
}

std::vector<expected> portal_to_a_missing_map(content_copy& c) {
    // The place expected is the reference, not the map it fails to find; the scene and monster
    // cases below work alike.
    const int line = c.replace("map/lobby.json", "\"mapCode\": \"dungeon1\"", "\"mapCode\": \"dungeon99\"");
    return {{"map/lobby.json", line, "no map template \"map/dungeon99\""}};
}

std::vector<expected> missing_scene(content_copy& c) {
    const int line = c.replace("scene/lobby.json", "\"sceneName\": \"game\"", "\"sceneName\": \"gaem\"");
    return {{"scene/lobby.json", line, "no scene \"scene/gaem\""}};
}

std::vector<expected> missing_dungeon_map(content_copy& c) {
    c.remove("map/dungeon3.json");
    return {{"equipDropPer.csv", 4, "no dungeon map template \"map/dungeon3\""}};
}

std::vector<expected> monster_template_missing(content_copy& c) {
    const int line = c.replace("map/arena18.json", "\"unit/bat\"", "\"unit/nothere\"");
    return {{"map/arena18.json", line, "no monster template \"unit/nothere\""}};
}

std::vector<expected> monster_template_outside(content_copy& c) {
    // The path climbs out of the content folder, and the expected complaint is about where it
    // leads, not about an absent file.
    const int line = c.replace("map/arena18.json", "\"unit/bat\"", "\"../../outside\"");
    return {{"map/arena18.json", line, "lies outside the content folder"}};
}

std::vector<expected> folder_in_place_of_a_template(content_copy& c) {
    const int line = c.replace("map/arena18.json", "\"unit/bat\"", "\"unit/crate\"");
    // The folder takes the very name the template file would have, so a test for mere existence
    // would pass.
    fs::create_directories(c.root() / "unit/crate.json");
    return {{"map/arena18.json", line, "\"unit/crate\" is a folder, not a file"}};
}

std::vector<expected> missing_sprite(content_copy& c) {
    c.remove("sprite/field/coin.png");
    // A removed file has no line to name, so the problem is expected where the item template
    // refers to the sprite.
    const std::string t = c.text("item/gold.json");
    return {{"item/gold.json", line_at(t, t.find("sprite/field/coin")), "no sprite \"sprite/field/coin\""}};
}

std::vector<expected> undecodable_sprite(content_copy& c) {
    c.write("sprite/gradeFrame/2.png", "not a picture");
    return {{"sprite/gradeFrame/2.png", 0, "sprite \"sprite/gradeFrame/2\" does not decode"}};
}

std::vector<expected> undecodable_sound(content_copy& c) {
    c.write("sound/chick_squeak.wav", "RIFF....");
    const std::string t = c.text("map/lobby.json");
    return {{"map/lobby.json", line_at(t, t.find("sound/chick_squeak")),
             "sound \"sound/chick_squeak\" does not decode"}};
}

std::vector<expected> too_many_orbs(content_copy& c) {
    std::string t = c.text("unit/slime.json");
    const std::size_t at = t.find("\"deathDropXpNum\"");
    // The present value is not known here, so the cut runs from the key to the next comma, line
    // end or brace, which is kept.
    const std::size_t end = t.find_first_of(",\n}", at);
    t.replace(at, end - at, "\"deathDropXpNum\": 2000000000");
    c.write("unit/slime.json", t);
    return {{"unit/slime.json", line_at(t, at), "deathDropXpNum is 2000000000, it may be 0 to 100"}};
}

std::vector<expected> several_at_once(content_copy& c) {
    std::vector<expected> all;
    // The breakers share one copy, so they must not spoil each other's files: with the one added
    // below, six problems lie in six different files. This also lets the command's test count each
    // place exactly once.
    for (const breaker& b : std::vector<breaker>{drop_weight_not_a_number, unknown_record_class,
                                                 language_text_missing, template_with_bad_key, missing_table}) {
        const auto e = b(c);
        all.insert(all.end(), e.begin(), e.end());
    }
    c.remove("localNick.csv");
    all.push_back({"localNick.csv", 0, "no such content file"});
    return all;
}

std::string listed(const content_report& r) {
    std::string s;
    for (const auto& p : r.problems()) s += "  " + p.text() + "\n";
    return s;
}

} // namespace

TEST(check_content, the_shipped_content_is_sound) {
    kolva::register_game_classes();
    const engine::content_library content(KOLVA_CONTENT);
    content_report report;
    check_content(content, report);
    EXPECT_TRUE(report.empty()) << listed(report);
    // Notes are values read leniently, and the shipped files must be free of those as well.
    EXPECT_TRUE(report.notes().empty()) << report.notes().front().text();

    options o = parse_options({"check-content"});
    o.run.content_dir = KOLVA_CONTENT;
    testing::internal::CaptureStdout();
    EXPECT_EQ(run_command(o, nullptr), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "content is sound\n");
}

TEST(check_content, every_problem_of_a_broken_copy_with_its_file_and_line) {
    const std::pair<const char*, breaker> cases[] = {
        {"a drop weight that is not a number", drop_weight_not_a_number},
        {"a dungeon where nothing drops", dungeon_without_drops},
        {"a comma outside quotes in a table with CR LF", comma_outside_quotes_in_a_crlf_table},
        {"a table value that does not convert", xml_value_not_a_number},
        {"an unknown record class", unknown_record_class},
        {"an unknown field", unknown_field},
        {"a missing table", missing_table},
        {"a language without a text", language_text_missing},
        {"a missing language line", language_line_missing},
        {"no grade 4 food for gold", grade4_gold_food_removed},
        {"no grade 3 hand equipment", grade3_hand_equipment_removed},
        {"a template with a bad key", template_with_bad_key},
        {"a label whose code has no text", label_code_without_text},
        {"a portal to a missing map", portal_to_a_missing_map},
        {"a scene loader of a missing scene", missing_scene},
        {"a dungeon without its map", missing_dungeon_map},
        {"a monster template that is missing", monster_template_missing},
        {"a monster template outside the content folder", monster_template_outside},
        {"a folder in place of a template", folder_in_place_of_a_template},
        {"a missing sprite", missing_sprite},
        {"a sprite that does not decode", undecodable_sprite},
        {"a sound that does not decode", undecodable_sound},
        {"a count that would hang the game", too_many_orbs},
        {"several at once", several_at_once},
    };
    kolva::register_game_classes();
    for (const auto& [name, break_copy] : cases) {
        SCOPED_TRACE(name);
        content_copy copy;
        const std::vector<expected> want = break_copy(copy);
        // Made after the copy is broken, so that it reads the damaged files.
        const engine::content_library content(copy.root());
        content_report report;
        check_content(content, report);
        // The equal count together with a match for each expected entry shows that no other
        // problem slipped in; the order is left open.
        EXPECT_EQ(report.problems().size(), want.size()) << listed(report);
        for (const expected& e : want) {
            const bool found = std::any_of(report.problems().begin(), report.problems().end(), [&](const auto& p) {
                return p.file == e.file && p.line == e.line && p.message.find(e.says) != std::string::npos;
            });
            EXPECT_TRUE(found) << "no " << e.file << ":" << e.line << ": …" << e.says << "… in\n"
                               << listed(report);
        }
    }
}

// A value the game reads though it is not written as expected is no problem: the command lists it with its
// file and line and still calls the content sound.
TEST(check_content, lenient_values_are_listed_with_their_place) {
    kolva::register_game_classes();
    content_copy copy;
    // A number in place of the enumeration's name is still read, so this ends in a note and not in
    // a problem.
    const int line = copy.replace("data/equip_head.xml", "<part>head</part>", "<part>1</part>");
    const engine::content_library content(copy.root());
    content_report report;
    check_content(content, report);
    EXPECT_TRUE(report.empty()) << listed(report);
    ASSERT_EQ(report.notes().size(), 1u);
    EXPECT_EQ(report.notes()[0].file, "data/equip_head.xml");
    EXPECT_EQ(report.notes()[0].line, line);
    EXPECT_NE(report.notes()[0].message.find("the number 1 read as the enumeration's \"head\""), std::string::npos)
        << report.notes()[0].text();

    options o = parse_options({"check-content"});
    o.run.content_dir = copy.root().string();
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // The verdict goes to standard output and the note to standard error, so each is captured on
    // its own.
    EXPECT_EQ(run_command(o, nullptr), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "content is sound\n");
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("data/equip_head.xml:" + std::to_string(line) + ": <part>"),
        std::string::npos);
}

TEST(check_content, a_record_failing_alone_keeps_the_others_reported) {
    // Two bad records of one table are two problems, each at its own line.
    kolva::register_game_classes();
    content_copy copy;
    const int first = copy.replace("data/food.xml", "<slot>0</slot>", "<slot>zero</slot>");
    // nth = 1 renames the second duration element, opening and closing tag alike, so the table
    // stays well formed.
    const int second = copy.replace("data/food.xml", "<duration>", "<lasts>", 1);
    copy.replace("data/food.xml", "</duration>", "</lasts>", 1);
    const engine::content_library content(copy.root());
    content_report report;
    // check_tables runs alone here, so the other checks cannot add to the two problems.
    check_tables(content, report);
    ASSERT_EQ(report.problems().size(), 2u) << listed(report);
    EXPECT_EQ(report.problems()[0].line, first);
    EXPECT_EQ(report.problems()[1].line, second);
}

TEST(check_content, the_command_prints_every_problem_and_fails) {
    content_copy copy;
    const auto want = several_at_once(copy);
    options o = parse_options({"check-content"});
    o.run.content_dir = copy.root().string();
    testing::internal::CaptureStderr();
    EXPECT_EQ(run_command(o, nullptr), 1);
    const std::vector<std::string> lines = split_lines(testing::internal::GetCapturedStderr());
    // One line for each problem, and the summary at the end.
    ASSERT_EQ(lines.size(), want.size() + 1);
    for (const expected& e : want) {
        const std::string where = e.file + (e.line > 0 ? ":" + std::to_string(e.line) : "") + ": ";
        // rfind(where, 0) can match at the start of a line alone, so this counts the lines that
        // begin with the place.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.rfind(where, 0) == 0; }),
                  1)
            << where;
    }
    EXPECT_EQ(lines.back(), "kolva: " + std::to_string(want.size()) + " problems in content/");
}

TEST(check_content, the_game_refuses_to_start_on_what_check_content_refuses) {
    const kolva_test::temp_dir out;
    const std::string shot = (fs::path(out.path()) / "shot.png").string();
    // The arguments steer a run towards the damage: the changed monster list belongs to arena18,
    // so that case names this map, and the sprite case asks for a shot.
    const std::tuple<const char*, breaker, std::vector<std::string>> cases[] = {
        {"a drop weight that is not a number", drop_weight_not_a_number, {"sim", "--seconds", "1"}},
        {"a table value that does not convert", xml_value_not_a_number, {"sim"}},
        {"an unknown field", unknown_field, {"shot", "--out", shot}},
        {"a missing table", missing_table, {"sim", "--json"}},
        {"a missing language line", language_line_missing, {"sim"}},
        {"a template with a bad key", template_with_bad_key, {"sim"}},
        {"a monster template that is missing", monster_template_missing, {"sim", "--map", "arena18"}},
        {"a count that would hang the game", too_many_orbs, {"sim", "--map", "dungeon1"}},
        {"a missing sprite", missing_sprite, {"shot", "--out", shot}},
    };
    for (const auto& [name, break_copy, args] : cases) {
        SCOPED_TRACE(name);
        content_copy copy;
        // The first expected problem is enough, since the game is to stop with one message.
        const expected e = break_copy(copy).front();
        options o = parse_options(args);
        o.run.content_dir = copy.root().string();
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const int status = run_command(o, nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        // This holds for --json too: a refused run prints no partial result.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(status, 1);
        const std::string where = e.file + (e.line > 0 ? ":" + std::to_string(e.line) : "") + ": ";
        // The message has to open with the place, in the same form the command prints, and the
        // single line end checked below shows that no second problem follows.
        EXPECT_EQ(err.find(where), 0u) << err;
        EXPECT_NE(err.find(e.says), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // Both shot cases share this path, so one look after the loop covers the two.
    EXPECT_FALSE(fs::exists(shot));
}

// Content built to cost gigabytes or to hang: refused with its file, as the problem it is.
TEST(check_content, content_that_would_wreck_a_run_is_refused_with_its_file) {
    kolva::register_game_classes();
    content_copy copy;
    // Each template places the next one twice: 2^30 objects if nothing stopped it.
    for (int i = 0; i < 30; ++i)
        copy.write("fan/l" + std::to_string(i) + ".json",
                   "{\"name\": \"l" + std::to_string(i) + "\", \"children\": [{\"template\": \"fan/l" +
                       std::to_string(i + 1) + "\"}, {\"template\": \"fan/l" + std::to_string(i + 1) + "\"}]}\n");
    // The leaf ends the chain, so the templates break the limits and nothing else.
    copy.write("fan/l30.json", "{\"name\": \"leaf\"}\n");
    // Nested lists: 83 KB and 403 KB of them, and a file too large to read.
    for (const auto& [name, depth] : {std::pair{"deep_small", 41'500}, std::pair{"deep_large", 201'500}})
        copy.write(std::string("ui/") + name + ".json", "\n" + std::string(depth, '[') + std::string(depth, ']'));
    // Blanks between the brackets keep this valid JSON: at 5120 KB it goes over the limit of 4096
    // KB by size alone.
    copy.write("ui/huge.json", "[" + std::string(5 * 1024 * 1024, ' ') + "]");

    const engine::content_library content(copy.root());
    content_report report;
    check_content(content, report);
    // Gives the first problem of a file, or null. The pointer leads into the report, so it must
    // not outlive it.
    auto problem_of = [&](const std::string& file) -> const content_problem* {
        for (const auto& p : report.problems())
            if (p.file == file) return &p;
        return nullptr;
    };
    // Thirty levels nest too deeply; fifteen (2^15 objects) make too many; five are fine. Each is reported at
    // its own placement of the next, naming where inside the limit was met.
    const content_problem* deep = problem_of("fan/l0.json");
    ASSERT_NE(deep, nullptr) << listed(report);
    EXPECT_NE(deep->message.find("templates nest more than 16 deep"), std::string::npos) << deep->text();
    const content_problem* fan = problem_of("fan/l15.json");
    // From l15 to the leaf are 15 steps, within the depth limit of 16, so the object count is what
    // trips: l15 stands for 2^16 - 1 = 65535 objects.
    ASSERT_NE(fan, nullptr) << listed(report);
    EXPECT_EQ(fan->line, 1);
    EXPECT_NE(fan->message.find("more than 5000 objects"), std::string::npos) << fan->text();
    EXPECT_NE(fan->message.find("(in fan/l"), std::string::npos) << fan->text();
    // l25 has five doublings below it: 1 + 2 + 4 + 8 + 16 + 32 = 63.
    EXPECT_EQ(problem_of("fan/l25.json"), nullptr) << "a template of 63 objects is fine";
    for (const char* name : {"ui/deep_small.json", "ui/deep_large.json"}) {
        deep = problem_of(name);
        ASSERT_NE(deep, nullptr) << name << "\n" << listed(report);
        EXPECT_EQ(deep->line, 2) << deep->text();
        EXPECT_NE(deep->message.find("nested deeper than 64"), std::string::npos) << deep->text();
    }
    const content_problem* huge = problem_of("ui/huge.json");
    ASSERT_NE(huge, nullptr) << listed(report);
    EXPECT_NE(huge->message.find("larger than 4096 KB"), std::string::npos) << huge->text();
}

TEST(check_content, every_code_the_game_asks_for_has_a_text_in_every_language) {
    // The codes the game's sources pass to getStr or Translate as literals, and those it composes.
    const std::regex literal(R"re((?:getStr|Translate)\(\s*"([^"\\]*)"\s*\))re");
    std::map<std::string, std::string> codes; // code → where it is asked for
    for (const char* folder : {"game", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(KOLVA_SOURCE_ROOT) / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const std::string text = read_file(entry.path());
            for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m)
                codes.emplace((*m)[1].str(),
                              fs::relative(entry.path(), KOLVA_SOURCE_ROOT).generic_string() + ":" +
                                  std::to_string(line_at(text, static_cast<std::size_t>(m->position()))));
        }
    }
    // Without this, a wrong folder or a pattern that no longer fits would let the test pass with
    // the literals unchecked.
    ASSERT_FALSE(codes.empty()) << "no getStr(\"…\") found in the sources";
    // emplace leaves a code already found in the sources with its file and line.
    for (const std::string& code : kolva::codesTheGameAsksFor()) codes.emplace(code, "composed by the game");

    const engine::content_library content(KOLVA_CONTENT);
    const text_table table = text_table::read(content, "local/localStr");
    for (const auto& [code, where] : codes) {
        // Yields the numbers of the languages lacking the text, which index ar_langName for the
        // message.
        const std::vector<int> without = table.languages_without(code, kolva::localStr::languageCount);
        std::string names;
        for (int n : without) names += " " + std::string(kolva::localStr::ar_langName[n]);
        EXPECT_TRUE(without.empty()) << code << " (" << where << ") has no text in" << names;
    }
}
