/*
 * Runs a content folder through the game's readers and gathers what they refuse in one
 * content_report, going on after a problem instead of stopping at the first. check_tables reads
 * the tables as at the game's start, plus the text table. check_content reads them too, adds the
 * drop weights' values, compares facts between tables, builds the templates and scenes, and
 * follows icons and text codes. Text codes from records, JSON nodes and the game's own list
 * collect in one vector of code_use, which is compared with the text table last, when every source
 * has added to it.
 */
#include "game/check/content_check.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "engine/anim/anim_controller.h"
#include "engine/core/content_error.h"
#include "engine/core/content_limits.h"
#include "engine/core/diagnostics.h"
#include "engine/render/font_settings.h"
#include "engine/scene/content.h"
#include "engine/scene/scene.h"
#include "game/check/content_refs.h"
#include "game/check/count_limits.h"
#include "game/check/text_codes.h"
#include "game/data/CSVReader.h"
#include "game/data/DataBase.h"
#include "game/data/xmlUtil.h"
#include "game/game_classes.h"
#include "game/local/askedCodes.h"
#include "game/local/localStr.h"
#include "game/services/service_settings.h"
#include "game/ui/content_calls.h"

namespace kolva {

// Borrows content_error's formatting, so a listed problem reads like the exception thrown for the
// same place.
std::string content_problem::text() const { return engine::content_error(file, line, message).what(); }

// Keeps repeats, unlike note: a place reported twice is listed and counted twice, so the checks
// below take care to report each fact once.
void content_report::add(std::string file, int line, std::string message) {
    problems_.push_back({std::move(file), line, std::move(message)});
}

void content_report::add(const engine::content_error& e) { add(e.file(), e.line(), e.message()); }

void content_report::note(std::string file, int line, std::string message) {
    // A template is built again by every scene that places it: each note is listed once.
    for (const content_problem& n : notes_)
        if (n.line == line && n.file == file && n.message == message) return;
    // The strings are moved only here, after the loop has finished comparing them.
    notes_.push_back({std::move(file), line, std::move(message)});
}

namespace {

using engine::content_error;
using engine::content_library;
using engine::json;
using engine::json_doc;

// The database's tables and the kind of record it keeps from each; the equipment tables in part order.
constexpr const char* common_table = "common";
constexpr const char* food_table = "food";
// The position in this array is the part number. The same p indexes equip, equips and clean_equip
// in database_tables and the part names in check_grades, so a changed order would tie a table to
// another part.
constexpr const char* equip_tables[DataBase::partCount] = {"equip_hammer", "equip_head", "equip_body",
                                                           "equip_hand",   "equip_foot", "equip_acc"};
// The CSV tables are named from the content root, while load_xml puts data/ before the XML names
// above.
constexpr const char* drop_table = "equipDropPer";
constexpr const char* nick_table = "localNick";
// Label components whose `code` field names a text.
constexpr std::string_view label_classes[] = {"local_ui_tx", "local_3d_tx", "local_ui_tm"};

std::string in_quotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// ---- the XML tables ----

struct kept_record {
    std::shared_ptr<saveableDef> def;
    // The place the record came from, kept so that checks made long after loading can still name
    // it.
    std::string file;
    int line = 0;
};

struct xml_table {
    std::string file;
    bool clean = false; // every record loaded
    // Where a problem of the whole table is reported, such as a grade with no record; stays 1 when
    // no root element is found.
    int root_line = 1;
    std::vector<xmlUtil::record> records;
};

// Returns a table in every case, so the caller can go on to the next one. A file that cannot be
// read leaves clean false and records empty; clean turns true only once the text is there, and any
// refused record lowers it again.
xml_table load_xml(const content_library& content, const std::string& table, content_report& report) {
    xml_table t;
    t.file = "data/" + table + ".xml";
    std::string text;
    try {
        text = content.read_text("data/" + table, ".xml");
    } catch (const content_error& e) {
        report.add(e);
        return t;
    }
    // The search leaves out the closing bracket, so a root element with attributes is found as
    // well.
    if (const std::size_t at = text.find("<root"); at != std::string::npos)
        t.root_line = engine::line_of_offset(text, at);
    // Every record the reader refuses is reported on its own; the others are kept.
    t.clean = true;
    try {
        t.records = xmlUtil::LoadXMLEach(text, t.file, [&](const content_error& e) {
            report.add(e);
            t.clean = false;
        });
    } catch (const content_error& e) {
        // Reached when the reader gives up on the document as a whole. The assignment above has
        // then not happened, so records stays empty even if the callback had already reported
        // single records.
        report.add(e);
        t.clean = false;
    }
    return t;
}

// The records of kind T, with the grade and food slot the rules index by checked.
template <class T> std::vector<kept_record> keep(const xml_table& t, content_report& report, bool& clean) {
    // A record of another kind gives a null pointer and is left out without a report. One with a
    // grade or slot out of range is reported but still kept, so the name and icon checks see it
    // too. The clean flag is only ever lowered here, so the caller must set it beforehand.
    std::vector<kept_record> kept;
    for (const auto& r : t.records) {
        const std::shared_ptr<T> rec = r.as<T>();
        if (!rec) continue;
        if (rec->grade < 1 || rec->grade > DataBase::gradeCount) {
            report.add(t.file, r.line,
                       "grade " + std::to_string(rec->grade) + " of " + rec->defName + " is outside 1 to " +
                           std::to_string(DataBase::gradeCount));
            clean = false;
        }
        // Decided at compile time, so that T may be a type without a slot member.
        if constexpr (std::is_same_v<T, food>) {
            // Slots count from 0 and grades from 1, hence the different bounds: the last valid
            // slot is foodSlotCount - 1, the last valid grade gradeCount itself.
            if (rec->slot < 0 || rec->slot >= DataBase::foodSlotCount) {
                report.add(t.file, r.line,
                           "slot " + std::to_string(rec->slot) + " of " + rec->defName + " is outside 0 to " +
                               std::to_string(DataBase::foodSlotCount - 1));
                clean = false;
            }
        }
        kept.push_back({rec, t.file, r.line});
    }
    return kept;
}

struct database_tables {
    xml_table common, food;
    xml_table equip[DataBase::partCount];
    std::vector<kept_record> commons, foods;
    std::vector<kept_record> equips[DataBase::partCount];
    // Stricter than the clean of the tables themselves: also false when keep found a grade or slot
    // out of range.
    bool clean_common = false, clean_food = false;
    bool clean_equip[DataBase::partCount] = {};

    // Every record the database keeps, in table order: common, the parts, food.
    std::vector<const kept_record*> all() const {
        // The pointers lead into this object's own vectors, so it must outlive them and its
        // vectors must not change while they are in use.
        std::vector<const kept_record*> out;
        for (const auto& r : commons) out.push_back(&r);
        for (const auto& part : equips)
            for (const auto& r : part) out.push_back(&r);
        for (const auto& r : foods) out.push_back(&r);
        return out;
    }
};

// Each table takes the same steps in the same order: load it, start the stricter flag from the
// table's own, then let keep lower the flag. Setting the flag after keep would wipe out what keep
// found.
database_tables read_database_tables(const content_library& content, content_report& report) {
    database_tables d;
    d.common = load_xml(content, common_table, report);
    d.clean_common = d.common.clean;
    d.commons = keep<saveableDef>(d.common, report, d.clean_common);
    // Asked only when every record loaded: a refused record is already reported, and it would make
    // the count too low.
    if (d.common.clean && d.commons.size() < 2)
        report.add(d.common.file, d.common.root_line, "needs at least two records: gold first, then diamonds");
    for (int p = 0; p < DataBase::partCount; ++p) {
        d.equip[p] = load_xml(content, equip_tables[p], report);
        d.clean_equip[p] = d.equip[p].clean;
        d.equips[p] = keep<equip>(d.equip[p], report, d.clean_equip[p]);
    }
    d.food = load_xml(content, food_table, report);
    d.clean_food = d.food.clean;
    d.foods = keep<food>(d.food, report, d.clean_food);
    return d;
}

// Tables under data/ that the database does not read go through the reader all the same.
void read_other_xml_tables(const content_library& content, content_report& report) {
    // The tables read_database_tables has loaded are left out, or each of their problems would be
    // listed twice.
    std::set<std::string> known{common_table, food_table};
    known.insert(std::begin(equip_tables), std::end(equip_tables));
    for (const std::string& path : content.list("data", ".xml")) {
        // The listed paths have their folder but no extension, and load_xml adds both itself:
        // "data/food" is cut to "food". The loaded table is dropped, as only its reports matter
        // here.
        const std::string table = path.substr(std::string_view("data/").size());
        if (!known.count(table)) load_xml(content, table, report);
    }
}

// ---- the comma-separated tables ----

// Whether ReadFloat takes the cell as the number it shows, rather than as 0 for text it cannot read.
bool is_number(const std::string& cleaned) {
    // A cell that parse leaves as text still passes when parseFloat gets something other than 0
    // from it. Text that comes out as 0 is refused, because that 0 cannot be told from a failed
    // read.
    return !std::holds_alternative<std::string>(CSVReader::parse(cleaned)) || CSVReader::parseFloat(cleaned) != 0;
}

// The lines of a table, cut as the reader cuts them (at least the header); a missing file is reported.
bool read_lines(const content_library& content, const std::string& path, std::string& text,
                std::vector<CSVReader::line>& lines, content_report& report) {
    try {
        text = content.read_text(path, ".csv");
    } catch (const content_error& e) {
        report.add(e);
        return false;
    }
    // The pieces are views into text, which is why the caller holds both: text must stay alive and
    // unchanged for as long as lines is used. After a return of false, lines has not been filled
    // and must not be indexed.
    lines = CSVReader::splitTable(text);
    return true;
}

// An empty line still splits into one piece, itself empty, so a test for no pieces at all would
// miss it.
bool is_empty_line(const CSVReader::line& l) { return l.pieces.size() == 1 && l.pieces[0].empty(); }

// The rows and columns the drops index by; with `values`, also weights below 0 or none above 0 in a row.
void check_drop_weights(const content_library& content, content_report& report, bool values) {
    const std::string file = std::string(drop_table) + ".csv";
    std::string text;
    std::vector<CSVReader::line> lines;
    if (!read_lines(content, drop_table, text, lines, report)) return;
    const std::vector<std::string_view>& header = lines[0].pieces;
    // Of two columns with one name the reader keeps the later.
    std::vector<std::size_t> column(DataBase::gradeCount + 1, header.size());
    // header.size() stands for a column not found, as no real index can reach it; entry 0 is
    // unused because grades count from 1. With the header "dungeon,1,2", column[1] becomes 1 and
    // column[2] becomes 2, while any higher grade keeps 3, the header's size.
    for (std::size_t j = 0; j < header.size(); ++j)
        for (int g = 1; g <= DataBase::gradeCount; ++g)
            if (header[j] == std::to_string(g)) column[g] = j;
    for (int g = 1; g <= DataBase::gradeCount; ++g)
        if (column[g] == header.size())
            report.add(file, 1,
                       "no column " + in_quotes(std::to_string(g)) + " for the drop weight of grade " +
                           std::to_string(g));

    // With the header at index 0, the number of rows is also the index of the last row. Empty
    // lines at the end are not rows, but one between rows still takes a dungeon's place.
    std::size_t rows = lines.size() - 1;
    while (rows > 0 && is_empty_line(lines[rows])) --rows;
    if (rows < static_cast<std::size_t>(DataBase::dungeonCount))
        report.add(file, static_cast<int>(rows) + 2,
                   std::to_string(rows) + " rows of drop weights, the game needs one per dungeon 1 to " +
                       std::to_string(DataBase::dungeonCount));
    // A row belongs to a dungeon by its position alone: line d is dungeon d. Absent rows have been
    // reported together above, and rows past dungeonCount are not looked at.
    for (int d = 1; d <= DataBase::dungeonCount && d <= static_cast<int>(rows); ++d) {
        const int line = lines[d].number;
        const std::vector<std::string_view>& cells = lines[d].pieces;
        float total = 0;
        // A row with a missing or unreadable cell is not judged by its total, since that cell may
        // have been meant to hold the only weight above 0.
        bool all_numbers = true;
        for (int g = 1; g <= DataBase::gradeCount; ++g) {
            // The absent column was reported once for the table; it is not repeated for each
            // dungeon.
            if (column[g] == header.size()) continue;
            const std::string where = "the grade " + std::to_string(g) + " weight of dungeon " + std::to_string(d);
            if (column[g] >= cells.size()) {
                report.add(file, line, where + " is missing");
                all_numbers = false;
                continue;
            }
            const std::string cleaned = CSVReader::clean(cells[column[g]]);
            if (!is_number(cleaned)) {
                report.add(file, line, where + " is not a number: " + in_quotes(cleaned));
                all_numbers = false;
                continue;
            }
            const float w = CSVReader::parseFloat(cleaned);
            if (values && w < 0) report.add(file, line, where + " is below 0: " + cleaned);
            // Negative weights add nothing, so they cannot cancel a positive one: -5 and 5 total
            // 5, and only the -5 is reported.
            total += std::max(w, 0.0f);
        }
        // Written as a negation so that a total that is not a number is caught too, which a test
        // for total <= 0 would let through.
        if (values && all_numbers && !(total > 0))
            report.add(file, line,
                       "dungeon " + std::to_string(d) + " has no weight above 0: no equipment could drop");
    }
}

// Rows whose extra cells the reader drops: a comma outside quotes splits a text.
void check_row_lengths(const content_library& content, const std::string& path, content_report& report) {
    std::string text;
    std::vector<CSVReader::line> lines;
    if (!read_lines(content, path, text, lines, report)) return;
    // The header sets the width. Under 3 columns, the row "7,Well, then,2" splits into 4 cells and
    // is reported; a row with fewer cells than the header passes.
    const std::size_t columns = lines[0].pieces.size();
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t cells = lines[i].pieces.size();
        if (cells > columns)
            report.add(path + ".csv", lines[i].number,
                       std::to_string(cells) + " cells, the header has " + std::to_string(columns) +
                           ": the extra cells are dropped (a comma outside quotes?)");
    }
}

// ---- the localisation table ----

// The table the game scene's localStr reads.
std::string text_table_path(const content_library& content) {
    // Starts from the component's default and lets the scene's value replace it. Only the
    // components of the scene's top-level objects are searched, not their children, and of several
    // matches the last one counts.
    std::string path = localStr{}.filePath;
    try {
        // The json value calls throw on anything that is not an object; the handler below takes
        // that as well, and the path found up to then is returned.
        const json_doc& doc = content.json("scene/game");
        for (const json& o : doc.root.value("objects", json::array()))
            for (const json& c : o.value("components", json::array()))
                if (c.is_object() && c.value("type", "") == "localStr" && c.contains("filePath") &&
                    c["filePath"].is_string())
                    path = c["filePath"].get<std::string>();
    } catch (const std::exception&) {
        // A scene that does not read is reported with the templates; the default path stands.
    }
    return path;
}

// n must be from 0 to languageCount - 1, as nothing here tests it; the callers stop at that bound.
std::string language_name(int n) {
    return std::string(localStr::ar_langName[static_cast<std::size_t>(n)]) + " (" + std::to_string(n) + ")";
}

// The table, reported when it is missing or has fewer language lines than the game has languages.
std::unique_ptr<text_table> read_text_table(const content_library& content, content_report& report) {
    std::unique_ptr<text_table> t;
    try {
        // Null is returned only when the table cannot be read. One that is short of languages is
        // reported and still returned, so that codes can be checked in the languages it has.
        t = std::make_unique<text_table>(text_table::read(content, text_table_path(content)));
    } catch (const content_error& e) {
        report.add(e);
        return nullptr;
    }
    const int lines = t->language_lines();
    if (lines < localStr::languageCount) {
        std::string missing;
        // Languages are matched to lines by position, so the absent ones are those at the end.
        // With 2 lines for 4 languages this names languages 2 and 3, and the problem is placed
        // where the line of language 2 would be.
        for (int n = lines; n < localStr::languageCount; ++n)
            missing += (missing.empty() ? "" : ", ") + language_name(n);
        report.add(t->file(), text_table::line_of_language(lines),
                   std::to_string(lines) + " language lines, the game has " +
                       std::to_string(localStr::languageCount) + " languages: no line for " + missing);
    }
    return t;
}

struct code_use {
    std::string code;
    // Empty for a code that the game's own code asks for and that has no place in the content;
    // check_codes then reports it against the text table.
    std::string file;
    int line = 0;
};

// Label codes and the arena step labels of one template or scene node, and of its children.
void collect_node_codes(const json_doc& doc, const json& node, const std::string& ptr, std::vector<code_use>& uses,
                        content_report& report) {
    // Reads the JSON itself, not the built components. ptr is the JSON pointer to node and grows
    // with the recursion, for example to /objects/2/children/0/components/1/code, which line_of
    // turns into a line. Entries of an unexpected shape are passed over here without a report.
    if (!node.is_object()) return;
    if (node.contains("components") && node["components"].is_array()) {
        const json& list = node["components"];
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
            const std::string at = ptr + "/components/" + std::to_string(i);
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            const std::string type = c["type"].get<std::string>();
            if (std::find(std::begin(label_classes), std::end(label_classes), type) != std::end(label_classes) &&
                c.contains("code") && c["code"].is_string()) {
                // Only a code written out as empty is reported; a label without the field is not
                // looked at here.
                const std::string code = c["code"].get<std::string>();
                if (code.empty())
                    report.add(doc.file, doc.line_of(at + "/code"), type + " without a code shows \"#none\"");
                else
                    uses.push_back({code, doc.file, doc.line_of(at + "/code")});
            }
            if (type == "DataBase" && c.contains("ar_arenaStepLabel") && c["ar_arenaStepLabel"].is_array()) {
                const json& labels = c["ar_arenaStepLabel"];
                const std::string field = at + "/ar_arenaStepLabel";
                if (labels.size() != static_cast<std::size_t>(DataBase::maxArenaStep))
                    report.add(doc.file, doc.line_of(field),
                               "ar_arenaStepLabel has " + std::to_string(labels.size()) +
                                   " labels, the arena has " + std::to_string(DataBase::maxArenaStep) + " steps");
                // The labels are text codes themselves, so they are collected with their own lines
                // even when their number is wrong.
                for (std::size_t k = 0; k < labels.size(); ++k)
                    if (labels[k].is_string())
                        uses.push_back({labels[k].get<std::string>(), doc.file,
                                        doc.line_of(field + "/" + std::to_string(k))});
            }
        }
    }
    if (node.contains("children") && node["children"].is_array())
        for (std::size_t i = 0; i < node["children"].size(); ++i)
            collect_node_codes(doc, node["children"][i], ptr + "/children/" + std::to_string(i), uses, report);
}

void check_codes(const text_table& table, const std::vector<code_use>& uses, content_report& report) {
    // The table may have more lines than the game has languages; the smaller number keeps
    // language_name within its array. Languages without a line have been reported by
    // read_text_table.
    const int languages = std::min(table.language_lines(), localStr::languageCount);
    std::set<std::string> seen;
    std::map<int, std::vector<std::string>> without; // language → codes it has no text for
    for (const code_use& u : uses) {
        // Each code is looked up once, at its first use: a code without text that twenty labels
        // share gives one problem, not twenty.
        if (!seen.insert(u.code).second) continue;
        if (!table.has_code(u.code)) {
            if (u.file.empty())
                report.add(table.file(), 1, "no code " + in_quotes(u.code) + ", which the game's code asks for");
            else
                report.add(u.file, u.line, "no text for " + in_quotes(u.code) + " in " + table.file());
            continue;
        }
        // Gathered by language rather than reported at once, so an untranslated language gives one
        // problem with a list instead of one for each code.
        for (int n : table.languages_without(u.code, languages)) without[n].push_back(u.code);
    }
    // Limits the list: of 10 codes without a text, 8 are named and " and 2 more" follows.
    constexpr std::size_t shown = 8;
    for (const auto& [n, codes] : without) {
        std::string list;
        for (std::size_t i = 0; i < codes.size() && i < shown; ++i) list += (i ? ", " : "") + in_quotes(codes[i]);
        if (codes.size() > shown) list += " and " + std::to_string(codes.size() - shown) + " more";
        report.add(table.file(), text_table::line_of_language(n), "no " + language_name(n) + " text for " + list);
    }
}

// ---- facts across the tables ----

void check_grades(const database_tables& d, content_report& report) {
    // A part whose table had a refused or out-of-range record is skipped, because the grade that
    // seems absent may belong to just that record. The same goes for food below.
    for (int p = 0; p < DataBase::partCount; ++p) {
        if (!d.clean_equip[p]) continue;
        const std::string part = engine::names_of<equip::en_part>()[static_cast<std::size_t>(p)].first;
        for (int g = 1; g <= DataBase::gradeCount; ++g)
            if (std::none_of(d.equips[p].begin(), d.equips[p].end(),
                             [&](const kept_record& r) { return r.def->grade == g; }))
                report.add(d.equip[p].file, d.equip[p].root_line,
                           "no grade " + std::to_string(g) + " equipment for the part " + part +
                               ": drops, combines and chests of that grade would have nothing to give");
    }
    if (!d.clean_food) return;
    for (int g = 1; g <= DataBase::gradeCount; ++g) {
        // Two different foods are needed, as one cannot set both flags. A price of 100 gold and 0
        // diamonds sets gold, 0 and 5 sets dia, and 100 with 5 sets neither.
        bool gold = false, dia = false;
        for (const kept_record& r : d.foods) {
            if (r.def->grade != g) continue;
            gold = gold || (r.def->priceGold > 0 && r.def->priceDia <= 0);
            dia = dia || (r.def->priceGold <= 0 && r.def->priceDia > 0);
        }
        const std::string grade = "no grade " + std::to_string(g) + " food sold ";
        if (!gold)
            report.add(d.food.file, d.food.root_line, grade + "for gold only (priceGold above 0, no priceDia)");
        if (!dia)
            report.add(d.food.file, d.food.root_line,
                       grade + "for diamonds only (priceDia above 0, no priceGold)");
    }
}

// Saved progress is kept by record name, so two records of one name would share their counts.
void check_names(const database_tables& d, content_report& report) {
    std::map<std::string, const kept_record*> first;
    for (const kept_record* r : d.all()) {
        // Nameless records are reported here and kept out of the map, where they would count as
        // duplicates of each other.
        if (r->def->defName.empty()) {
            report.add(r->file, r->line, "a record without a defName");
            continue;
        }
        // emplace leaves an existing entry alone, so every later record is reported against the
        // first holder of the name. The order of all() decides which that is: between an equipment
        // and a food of one name, the food is reported.
        const auto [it, fresh] = first.emplace(r->def->defName, r);
        if (!fresh)
            report.add(r->file, r->line,
                       "defName " + in_quotes(r->def->defName) + " is also the record at " + it->second->file +
                           ":" + std::to_string(it->second->line));
    }
}

// ---- templates, scenes and controllers ----

void check_json(const content_library& content, std::vector<code_use>& uses, content_report& report) {
    auto check = [&](const std::string& what, auto&& f) {
        try {
            f();
        } catch (const content_error& e) {
            report.add(e);
        } catch (const std::exception& e) {
            report.add(what, 0, e.what());
        }
    };
    // Settings have readers of their own, called for the errors they throw; the results are not
    // used. The loop below skips that folder, since its files are not trees of nodes.
    check("settings/layers.json", [&] { content.layers(); });
    check("settings/fonts.json", [&] { engine::load_font_settings(content.root()); });
    check("settings/ads.json", [&] { kolva::check_service_settings(content); });

    engine::scene scratch(&content);
    // Trees are built under an inactive holder: every field is checked, no component wakes.
    engine::game_object& holder = scratch.create("check");
    // Must come before the loop, which starts building nodes under the holder.
    holder.set_active(false);
    for (const auto& path : content.list("", ".json")) {
        if (path.rfind("settings/", 0) == 0) continue;
        check(path + ".json", [&] {
            if (path.rfind("anim/", 0) == 0) {
                engine::anim_controller::load(content, path);
                return;
            }
            const json_doc& doc = content.json(path);
            if (path.rfind("scene/", 0) == 0) {
                if (!doc.root.is_object() || !doc.root.contains("objects") || !doc.root["objects"].is_array())
                    throw content_error(doc.file, 1, "a scene is {\"objects\": [ ... ]}");
                // Each object gets a check of its own inside the file's, so one that fails to
                // build does not hide the problems of those after it. Its codes are read from the
                // JSON and are collected even then.
                for (std::size_t i = 0; i < doc.root["objects"].size(); ++i) {
                    const std::string at = "/objects/" + std::to_string(i);
                    check(path + ".json", [&] { scratch.instantiate_node(doc, at, &holder); });
                    collect_node_codes(doc, doc.root["objects"][i], at, uses, report);
                }
            } else {
                // A template is a single tree, so the file's own check is enough; if the build
                // throws, the codes of this file are not collected.
                scratch.instantiate_node(doc, "", &holder);
                collect_node_codes(doc, doc.root, "", uses, report);
            }
        });
    }
}

// Count fields of components in templates, scenes and screens, against the limits.
void check_count_node(const json_doc& doc, const json& node, const std::string& ptr, content_report& report) {
    // Walks the whole document, not just the component lists, and tests any object with a type
    // text. Indexes and keys extend the pointer on the way down, so a problem is placed at the
    // line of the field itself.
    if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i)
            check_count_node(doc, node[i], ptr + "/" + std::to_string(i), report);
        return;
    }
    if (!node.is_object()) return;
    const std::string type =
        node.contains("type") && node["type"].is_string() ? node["type"].get<std::string>() : "";
    if (!type.empty())
        for (const auto& limit : count_limits::counts) {
            // A limit with an empty type holds for every component that has the field; the first
            // character tells the two cases apart.
            if (*limit.type && type != limit.type) continue;
            if (!node.contains(limit.field) || !node[limit.field].is_number()) continue;
            // Compared as a double, so a number too large for an integer is tested as written
            // instead of being narrowed first. Both 0 and the limit itself are allowed.
            const double n = node[limit.field].get<double>();
            if (n >= 0 && n <= static_cast<double>(limit.most)) continue;
            report.add(doc.file, doc.line_of(ptr + "/" + limit.field),
                       std::string(limit.field) + " is " + node[limit.field].dump() + ", it may be 0 to " +
                           std::to_string(limit.most));
        }
    for (const auto& [key, value] : node.items())
        if (value.is_structured()) check_count_node(doc, value, ptr + "/" + key, report);
}

void check_counts(const content_library& content, content_report& report) {
    for (const auto& path : content.list("", ".json")) {
        if (path.rfind("settings/", 0) == 0 || path.rfind("anim/", 0) == 0) continue;
        try {
            const json_doc& doc = content.json(path);
            check_count_node(doc, doc.root, "", report);
        } catch (const content_error&) {
            // The template check reports a file that does not parse.
        }
    }
}

// The tables as the game reads them when it starts; `full` adds the drop weights' values.
database_tables check_start_tables(const content_library& content, content_report& report, bool full) {
    // Done here so that callers need not register the classes first. run_check_content has already
    // done it by this point, so the call has to bear repeating.
    register_game_classes();
    database_tables d = read_database_tables(content, report);
    read_other_xml_tables(content, report);
    check_drop_weights(content, report, full);
    std::string text;
    std::vector<CSVReader::line> lines;
    // Asks only whether the nickname table can be read; the lines are not used.
    read_lines(content, nick_table, text, lines, report);
    return d;
}

} // namespace

// Sets up no diagnostic_scope, so diagnostics are not turned into notes here as they are in
// check_content. The text table is read only for what it reports, and no codes are looked up in
// it.
void check_tables(const content_library& content, content_report& report) {
    check_start_tables(content, report, false);
    read_text_table(content, report);
}

void check_content(const content_library& content, content_report& report) {
    // While this object lives, diagnostics from the readers arrive as notes, which
    // run_check_content prints but does not count. It has to stand before the first read, and it
    // needs a name: an unnamed temporary would end with its own statement.
    const engine::diagnostic_scope lenient(
        [&](const engine::diagnostic& d) { report.note(d.file, d.line, d.message); });
    const database_tables d = check_start_tables(content, report, true);
    check_grades(d, report);
    check_names(d, report);
    for (const std::string& path : content.list("", ".csv")) check_row_lengths(content, path, report);

    std::vector<code_use> uses;
    for (const kept_record* r : d.all())
        if (!r->def->nameCode().empty()) uses.push_back({r->def->nameCode(), r->file, r->line});
    check_json(content, uses, report);
    check_references(content, report);
    check_counts(content, report);
    // The icons of the records the screens and drops show.
    for (const kept_record* r : d.all())
        if (r->def->type() != def::en_type::def || !r->def->iconPath.empty())
            check_sprite(content, r->def->icon(), r->file, r->line, report);
    content_calls::check(content, [&](std::string file, int line, std::string message) {
        report.add(std::move(file), line, std::move(message));
    });
    // Added after the codes from records and nodes, because check_codes keeps the first use: a
    // code that content names as well is reported at its place there.
    for (const std::string& code : kolva::codesTheGameAsksFor()) uses.push_back({code, "", 0});
    // Without a readable table the codes are not checked, since each would only repeat the problem
    // already reported.
    if (const auto table = read_text_table(content, report)) check_codes(*table, uses, report);
}

} // namespace kolva
