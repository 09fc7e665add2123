/*
 * Turns settings/fonts.json into lists of candidate font files and face numbers, refusing whatever
 * it does not expect. The text is parsed into a reader, whose checks walk the document and report
 * each problem as a content_error at the line of the offending entry. The first problem ends the
 * load, so a caller gets complete settings or an exception. Whether the font files exist is not
 * checked here.
 */
#include "engine/render/font_settings.h"

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/content_error.h"
#include "engine/scene/content.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Holds the parsed document and the content folder, which the checks need for line numbers and for
// relative paths; both are set before any check runs.
struct reader {
    json_doc doc;
    std::filesystem::path content_dir;

    // The pointer is a JSON pointer such as /cjk/file/0, which line_of turns into a line of the
    // file.
    [[noreturn]] void fail(const std::string& pointer, const std::string& message) const {
        throw content_error(doc.file, doc.line_of(pointer), message);
    }

    // Refuses unknown keys, so that a misspelt one is reported, with the keys allowed there,
    // instead of silently leaving a default in place. Missing keys are left to the caller.
    void expect_keys(const json& object, const std::string& pointer, const std::string& where,
                     std::initializer_list<const char*> keys) const {
        if (!object.is_object()) fail(pointer, "\"" + where + "\" must be an object");
        for (const auto& [key, value] : object.items()) {
            bool known = false;
            for (const char* k : keys) known = known || key == k;
            if (!known) {
                std::string list;
                for (const char* k : keys) list += std::string(list.empty() ? "" : ", ") + "\"" + k + "\"";
                fail(pointer + "/" + key,
                     "unknown key \"" + key + "\" in \"" + where + "\" (expected " + list + ")");
            }
        }
    }

    // A font file lies in the content folder (a relative path) or in the system's font folders, as every
    // other path content names stays inside the content folder.
    std::filesystem::path resolve(const std::string& path, const std::string& pointer) const {
        const std::filesystem::path p(path);
        // Compares whole path parts, so a..b.ttf passes and ../b.ttf does not. It runs before the
        // folder test below, which looks only at the start of the path and would accept
        // /usr/share/fonts/../b.ttf.
        for (const auto& part : p)
            if (part == "..") fail(pointer, "the font file \"" + path + "\" leaves its folder (\"..\")");
        if (!p.is_absolute()) return content_dir / p;
        // The closing slash matters: without it /usr/share/fonts-old/b.ttf would match too.
        for (const char* folder : {"/usr/share/fonts/", "/usr/local/share/fonts/"})
            if (p.string().rfind(folder, 0) == 0) return p;
        fail(pointer, "the font file \"" + path +
                          "\" is outside the content folder and the system's font folders (/usr/share/fonts, "
                          "/usr/local/share/fonts)");
    }

    // Gives the candidates in the order written, which is the order they are tried in. A single
    // string makes a list of one; a missing section or an empty list gives no candidates.
    std::vector<std::filesystem::path> files(const char* name) const {
        std::vector<std::filesystem::path> out;
        if (!doc.root.contains(name)) return out;
        const std::string at = std::string("/") + name;
        const json& entry = doc.root.at(name);
        expect_keys(entry, at, name,
                    std::string(name) == "cjk" ? std::initializer_list<const char*>{"file", "faces"}
                                               : std::initializer_list<const char*>{"file"});
        if (!entry.contains("file")) fail(at, "\"" + std::string(name) + "\" needs a \"file\"");
        const json& file_value = entry.at("file");
        if (file_value.is_string()) {
            out.push_back(resolve(file_value.get<std::string>(), at + "/file"));
        } else if (file_value.is_array()) {
            for (std::size_t i = 0; i < file_value.size(); ++i) {
                const std::string item = at + "/file/" + std::to_string(i);
                if (!file_value[i].is_string())
                    fail(item, "each \"file\" of \"" + std::string(name) + "\" must be a string");
                out.push_back(resolve(file_value[i].get<std::string>(), item));
            }
        } else {
            fail(at + "/file", "\"file\" of \"" + std::string(name) + "\" must be a path or a list of paths");
        }
        return out;
    }

    // Leaves index at its default when the face is not named.
    void face(const json& faces, const char* name, int& index) const {
        if (!faces.contains(name)) return;
        const json& v = faces.at(name);
        // The type is tested first, because get<int> throws the JSON library's own error on a
        // string. A number written as 2.0 is not an integer here and is refused.
        if (!v.is_number_integer() || v.get<int>() < 0)
            fail(std::string("/cjk/faces/") + name,
                 "face \"" + std::string(name) + "\" must be a whole number from 0");
        index = v.get<int>();
    }
};

} // namespace

font_settings load_font_settings(const std::filesystem::path& content_dir) {
    const std::string file = "settings/fonts.json";
    std::ifstream in(content_dir / "settings" / "fonts.json", std::ios::binary);
    // Nothing was read, so there is no line to name and 0 stands in its place.
    if (!in) throw content_error(file, 0, "cannot read the font settings (expected a JSON object)");
    std::stringstream buffer;
    buffer << in.rdbuf();
    reader r;
    r.content_dir = content_dir;
    try {
        r.doc = parse_json_doc(buffer.str(), file);
    } catch (const content_error& e) {
        // Thrown again with the same file and line, only to say that the syntax is at fault rather
        // than a setting.
        throw content_error(e.file(), e.line(), "bad JSON: " + e.message());
    }
    const json& root = r.doc.root;
    if (!root.is_object()) throw content_error(file, 1, "the font settings must be a JSON object");
    r.expect_keys(root, "", "fonts", {"latin", "cjk", "thai"});

    font_settings s;
    s.latin = r.files("latin");
    s.cjk = r.files("cjk");
    s.thai = r.files("thai");
    // Comes after files("cjk"), which has already made sure that cjk is an object, so its faces
    // can be looked up directly.
    if (root.contains("cjk") && root.at("cjk").contains("faces")) {
        const json& faces = root.at("cjk").at("faces");
        r.expect_keys(faces, "/cjk/faces", "faces",
                      {"japanese", "korean", "simplified_chinese", "traditional_chinese"});
        r.face(faces, "japanese", s.japanese_face);
        r.face(faces, "korean", s.korean_face);
        r.face(faces, "simplified_chinese", s.simplified_chinese_face);
        r.face(faces, "traditional_chinese", s.traditional_chinese_face);
    }
    return s;
}

} // namespace engine
