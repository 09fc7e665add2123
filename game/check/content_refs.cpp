/*
 * Reads the JSON documents of the content folder outside settings/ and anim/, and follows the
 * names in them to their target files. check_references hands each document's root to walk, which
 * goes down through objects and arrays and passes what it finds to need, check_sprite or
 * check_sound. These three first ask target_problem whether the file is there, and only the last
 * two then open it. Names that stand in code instead of content are checked afterwards. Findings
 * go into the caller's content_report, and a bad reference does not end the walk.
 */
#include "game/check/content_refs.h"

#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/content_error.h"
#include "engine/scene/content.h"
#include "engine/sound/wav_info.h"
#include "game/check/content_check.h"
#include "game/data/CSVReader.h"
#include "game/data/DataBase.h"

namespace kolva {

namespace {

using engine::content_library;
using json = nlohmann::json;

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Where a content path leads: an empty text when it is a file of that extension, else why not.
std::string target_problem(const content_library& content, const std::string& path, const std::string& ext,
                           const char* kind) {
    // file_of throws for a path it does not accept; that becomes an ordinary message here, so one
    // bad path cannot end the whole check.
    std::filesystem::path file;
    try {
        file = content.file_of(path, ext);
    } catch (const engine::content_error&) {
        return kind + std::string(" ") + quoted(path) + " lies outside the content folder";
    }
    // With an error_code the filesystem calls return false instead of throwing, so a path that
    // cannot be examined ends up in the "is missing" message.
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        return kind + std::string(" ") + quoted(path) + " is a folder, not a file (" + path + ext + ")";
    if (!std::filesystem::is_regular_file(file, error))
        return "no " + std::string(kind) + " " + quoted(path) + " (" + path + ext + " is missing)";
    return {};
}

void need(const content_library& content, const std::string& path, const std::string& ext, const char* kind,
          const std::string& file, int line, content_report& report) {
    // This settles only that the target exists; whether its content is valid is not looked at
    // here.
    if (const std::string why = target_problem(content, path, ext, kind); !why.empty())
        report.add(file, line, why);
}

void check_sound(const content_library& content, const std::string& clip, const std::string& file, int line,
                 content_report& report) {
    const std::string why = target_problem(content, clip, ".wav", "sound");
    if (!why.empty()) {
        report.add(file, line, why);
        return;
    }
    std::ifstream in(content.file_of(clip, ".wav"), std::ios::binary);
    // A stream that did not open yields no bytes, which leaves the verdict to read_wav_info.
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string reason;
    if (!engine::read_wav_info(std::as_bytes(std::span(bytes.data(), bytes.size())), &reason))
        report.add(file, line, "sound " + quoted(clip) + " does not decode: " + reason);
}

// Walks one document: each object's fields, with its JSON pointer for the line.
void walk(const content_library& content, const engine::json_doc& doc, const json& node, const std::string& ptr,
          content_report& report) {
    if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i)
            walk(content, doc, node[i], ptr + "/" + std::to_string(i), report);
        return;
    }
    if (!node.is_object()) return;
    // A missing or non-text type becomes "", which matches none of the type names below, yet the
    // sprite and clip fields of such an object are still checked.
    const std::string type =
        node.contains("type") && node["type"].is_string() ? node["type"].get<std::string>() : "";
    // Gives null for an absent field and for one that is not text, so the get<std::string>() calls
    // below cannot throw on a wrong type.
    auto text_field = [&](const char* key) -> const json* {
        return node.contains(key) && node[key].is_string() ? &node[key] : nullptr;
    };
    if (type == "portal_target")
        if (const json* code = text_field("mapCode"))
            need(content, "map/" + code->get<std::string>(), ".json", "map template", doc.file,
                 doc.line_of(ptr + "/mapCode"), report);
    if (type == "scene_loader")
        if (const json* name = text_field("sceneName"))
            need(content, "scene/" + name->get<std::string>(), ".json", "scene", doc.file,
                 doc.line_of(ptr + "/sceneName"), report);
    // These entries are full content paths and are used as they stand, while mapCode and sceneName
    // get their folder put in front: a mapCode "lobby" leads to map/lobby.json.
    if (type == "dungeon" && node.contains("ar_monPre") && node["ar_monPre"].is_array()) {
        const json& list = node["ar_monPre"];
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = ptr + "/ar_monPre/" + std::to_string(i);
            if (!list[i].is_string()) continue; // the template reader reports the type
            need(content, list[i].get<std::string>(), ".json", "monster template", doc.file, doc.line_of(at),
                 report);
        }
    }
    // Only the number of labels counts here, not their text: index 0 asks for map/arena1.json,
    // index 1 for map/arena2.json. The problem is reported at the label that calls for the map.
    if (type == "DataBase" && node.contains("ar_arenaStepLabel") && node["ar_arenaStepLabel"].is_array())
        for (std::size_t k = 0; k < node["ar_arenaStepLabel"].size(); ++k)
            need(content, "map/arena" + std::to_string(k + 1), ".json", "arena map template", doc.file,
                 doc.line_of(ptr + "/ar_arenaStepLabel/" + std::to_string(k)), report);
    if (const json* sprite = text_field("sprite"); sprite && sprite->get<std::string>().rfind("sprite/", 0) == 0)
        check_sprite(content, sprite->get<std::string>(), doc.file, doc.line_of(ptr + "/sprite"), report);
    // An empty clip is passed over without a report.
    if (const json* clip = text_field("clip"); clip && !clip->get<std::string>().empty())
        check_sound(content, clip->get<std::string>(), doc.file, doc.line_of(ptr + "/clip"), report);
    // Plain values have no fields of their own, so only objects and arrays are entered. The
    // pointer grows with each step, as in "/components/2/clip", and line_of turns it into a line.
    for (const auto& [key, value] : node.items())
        if (value.is_structured()) walk(content, doc, value, ptr + "/" + key, report);
}

} // namespace

void check_sprite(const content_library& content, const std::string& sprite, const std::string& file, int line,
                  content_report& report) {
    const std::string why = target_problem(content, sprite, ".png", "sprite");
    if (!why.empty()) {
        report.add(file, line, why);
        return;
    }
    SDL_Surface* image = IMG_Load(content.file_of(sprite, ".png").c_str());
    if (!image) {
        report.add(file, line, "sprite " + quoted(sprite) + " does not decode: " + IMG_GetError());
        return;
    }
    // Only the success of the decoding matters, so the surface is released at once. A sprite named
    // in several places is decoded again for each of them.
    SDL_FreeSurface(image);
}

void check_references(const content_library& content, content_report& report) {
    for (const std::string& path : content.list("", ".json")) {
        if (path.rfind("settings/", 0) == 0 || path.rfind("anim/", 0) == 0) continue;
        // The try block stands inside the loop so that a failing document costs only its own
        // checks and the rest are still read.
        try {
            const engine::json_doc& doc = content.json(path);
            walk(content, doc, doc.root, "", report);
        } catch (const engine::content_error&) {
            // The template check reports a file that does not parse.
        }
    }
    // The maps the game moves to by code: the town first of all, a dungeon per row of drop weights.
    need(content, "map/lobby", ".json", "town map template (the game starts there)", "map/lobby.json", 0, report);
    need(content, "scene/lobby", ".json", "first scene (the game starts with it)", "scene/lobby.json", 0, report);
    // Sprites the game names by number: a frame per grade, an arena tier picture per five steps.
    for (int g = 1; g <= DataBase::gradeCount; ++g) {
        const std::string sprite = "sprite/gradeFrame/" + std::to_string(g);
        check_sprite(content, sprite, sprite + ".png", 0, report);
    }
    // The division drops the remainder: with a highest step of 12, (12 - 1) / 5 is 2, so tiers 0,
    // 1 and 2 are needed. Subtracting 1 keeps a highest step of 10 at tiers 0 and 1.
    for (int t = 0; t <= (DataBase::maxArenaStep - 1) / 5; ++t) {
        const std::string sprite = "sprite/tier/" + std::to_string(t);
        check_sprite(content, sprite, sprite + ".png", 0, report);
    }
    try {
        const std::string text = content.read_text("equipDropPer", ".csv");
        const auto lines = CSVReader::splitTable(text);
        for (int d = 1; d <= DataBase::dungeonCount && d < static_cast<int>(lines.size()); ++d)
            need(content, "map/dungeon" + std::to_string(d), ".json", "dungeon map template", "equipDropPer.csv",
                 d + 1, report);
    } catch (const engine::content_error&) {
        // The table check reports a missing table.
    }
}

} // namespace kolva
