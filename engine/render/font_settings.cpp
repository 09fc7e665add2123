#include "engine/render/font_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/content_error.h"

namespace engine {
namespace {

using json = nlohmann::json;

struct reader {
    std::string file;
    std::string text;
    std::filesystem::path content_dir;

    // The line of the first mention of key, which is where a reader of the file would look.
    int line_of(const std::string& key) const {
        const auto at = text.find("\"" + key + "\"");
        return at == std::string::npos ? 0 : line_of_offset(text, at);
    }
    [[noreturn]] void fail(const std::string& key, const std::string& message) const {
        throw content_error(file, line_of(key), message);
    }

    void expect_keys(const json& object, const std::string& where, std::initializer_list<const char*> keys) const {
        if (!object.is_object()) fail(where, "\"" + where + "\" must be an object");
        for (const auto& [key, value] : object.items()) {
            bool known = false;
            for (const char* k : keys) known = known || key == k;
            if (!known) {
                std::string list;
                for (const char* k : keys) list += std::string(list.empty() ? "" : ", ") + "\"" + k + "\"";
                fail(key, "unknown key \"" + key + "\" in \"" + where + "\" (expected " + list + ")");
            }
        }
    }

    // A font file lies in the content folder (a relative path) or in the system's font folders, as every
    // other path content names stays inside the content folder.
    std::filesystem::path resolve(const std::string& path, const char* name) const {
        const std::filesystem::path p(path);
        for (const auto& part : p)
            if (part == "..") fail(name, "the font file \"" + path + "\" leaves its folder (\"..\")");
        if (!p.is_absolute()) return content_dir / p;
        for (const char* folder : {"/usr/share/fonts/", "/usr/local/share/fonts/"})
            if (p.string().rfind(folder, 0) == 0) return p;
        fail(name, "the font file \"" + path +
                       "\" is outside the content folder and the system's font folders (/usr/share/fonts, "
                       "/usr/local/share/fonts)");
    }

    std::vector<std::filesystem::path> files(const json& root, const char* name) const {
        std::vector<std::filesystem::path> out;
        if (!root.contains(name)) return out;
        const json& entry = root.at(name);
        expect_keys(entry, name,
                    std::string(name) == "cjk" ? std::initializer_list<const char*>{"file", "faces"}
                                               : std::initializer_list<const char*>{"file"});
        if (!entry.contains("file")) fail(name, "\"" + std::string(name) + "\" needs a \"file\"");
        const json& file_value = entry.at("file");
        if (file_value.is_string()) {
            out.push_back(resolve(file_value.get<std::string>(), name));
        } else if (file_value.is_array()) {
            for (const json& f : file_value) {
                if (!f.is_string()) fail(name, "each \"file\" of \"" + std::string(name) + "\" must be a string");
                out.push_back(resolve(f.get<std::string>(), name));
            }
        } else {
            fail(name, "\"file\" of \"" + std::string(name) + "\" must be a path or a list of paths");
        }
        return out;
    }

    void face(const json& faces, const char* name, int& index) const {
        if (!faces.contains(name)) return;
        const json& v = faces.at(name);
        if (!v.is_number_integer() || v.get<int>() < 0)
            fail(name, "face \"" + std::string(name) + "\" must be a whole number from 0");
        index = v.get<int>();
    }
};

} // namespace

font_settings load_font_settings(const std::filesystem::path& content_dir) {
    reader r;
    r.content_dir = content_dir;
    r.file = "settings/fonts.json";
    const std::filesystem::path path = content_dir / "settings" / "fonts.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) throw content_error(r.file, 0, "cannot read the font settings (expected a JSON object)");
    std::stringstream buffer;
    buffer << in.rdbuf();
    r.text = buffer.str();

    json root;
    try {
        root = json::parse(r.text);
    } catch (const json::parse_error& e) {
        throw content_error(r.file, line_of_offset(r.text, e.byte > 0 ? e.byte - 1 : 0),
                            std::string("bad JSON: ") + e.what());
    }
    if (!root.is_object()) throw content_error(r.file, 1, "the font settings must be a JSON object");
    r.expect_keys(root, "fonts", {"latin", "cjk", "thai"});

    font_settings s;
    s.latin = r.files(root, "latin");
    s.cjk = r.files(root, "cjk");
    s.thai = r.files(root, "thai");
    if (root.contains("cjk") && root.at("cjk").contains("faces")) {
        const json& faces = root.at("cjk").at("faces");
        r.expect_keys(faces, "faces", {"japanese", "korean", "simplified_chinese", "traditional_chinese"});
        r.face(faces, "japanese", s.japanese_face);
        r.face(faces, "korean", s.korean_face);
        r.face(faces, "simplified_chinese", s.simplified_chinese_face);
        r.face(faces, "traditional_chinese", s.traditional_chinese_face);
    }
    return s;
}

} // namespace engine
