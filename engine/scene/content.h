#pragma once
// The game's content, addressed by path without extension relative to the content folder ("unit/hero",
// "data/equip_head"). JSON documents are parsed once and remember the line of every key, so errors can name
// the file and the line.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// The line of every key and of every value inside a list of a JSON document, found by JSON pointer
// ("/components/0/hp"). Each entry keeps its own step of the pointer and its parent, never the whole
// pointer, so the memory grows with the file's size, not with the square of its depth.
class json_lines {
public:
    static constexpr int root = 0;
    json_lines();
    // Records the child of parent reached by the (unescaped) step, at line; returns the child.
    int add(int parent, std::string_view step, int line);
    // The line of the pointer, or of its nearest parent that has one (1 at worst).
    int line_of(std::string_view pointer) const;
    // The line where the document's value starts.
    void set_root_line(int line) { line_[0] = line; }
    std::size_t size() const { return line_.size(); }

private:
    std::vector<int> line_;                         // per entry
    std::unordered_map<std::string, int> children_; // parent number, '/', step → entry
    static std::string key(int parent, std::string_view step);
};

// A number no other document made in this run carries, so that a cache keyed by a document's address tells
// a document made anew at that address from the one it read. A copy is another document: it takes its own.
class doc_stamp {
public:
    doc_stamp() : value_(next()) {}
    doc_stamp(const doc_stamp&) : value_(next()) {}
    doc_stamp& operator=(const doc_stamp&) {
        value_ = next();
        return *this;
    }
    std::uint64_t value() const { return value_; }

private:
    static std::uint64_t next();
    std::uint64_t value_;
};

struct json_doc {
    std::string file; // as shown in messages: the path inside the content folder, with extension
    nlohmann::json root;
    json_lines lines;
    doc_stamp stamp;

    // The line of the pointer, or of its nearest parent that has one (1 at worst).
    int line_of(const std::string& pointer) const { return lines.line_of(pointer); }
};

// Parses JSON text; a syntax error, a file larger than content_limits::file_bytes or one nested deeper than
// content_limits::json_nesting is a content_error with the file and line.
json_doc parse_json_doc(std::string text, std::string file_for_messages);

// The collision layers named in "settings/layers": name → layer number 0..31.
class layer_table {
public:
    void set(std::string name, int layer);
    // -1 for an unknown name.
    int find(std::string_view name) const;
    const std::string& name_of(int layer) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, int, std::less<>> by_name_;
    std::string names_[32];
};

class compiled_template;

class content_library {
public:
    explicit content_library(std::filesystem::path root);
    ~content_library();

    const std::filesystem::path& root() const { return root_; }
    // The file of a content path with the given extension (".json"); throws content_error for a path that
    // leaves the content folder.
    std::filesystem::path file_of(std::string_view path, std::string_view extension) const;
    bool exists(std::string_view path, std::string_view extension) const;
    // The text of a content file; a missing or unreadable file is a content_error.
    std::string read_text(std::string_view path, std::string_view extension) const;
    // A JSON document by content path, parsed once and kept (never parsed again nor replaced while the
    // library lives: the compiled templates below rely on that).
    const json_doc& json(std::string_view path) const;
    // The template at pointer of doc compiled, on its first use, and kept: null when doc is not one of this
    // library's documents. A template that fails to compile is a content_error each time and is not kept.
    // A compiled template holds what it read of this library's documents and layers, so it goes with them:
    // whatever would ever reload a document must drop compiled_ with it.
    const compiled_template* compiled(const json_doc& doc, std::string_view pointer) const;
    const layer_table& layers() const;
    // Every content path below a folder with that extension, sorted ("map" → "map/arena1", ...).
    std::vector<std::string> list(std::string_view folder, std::string_view extension) const;

private:
    // Looks a path up without making a string of it.
    struct path_hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using compiled_by_pointer = std::map<std::string, std::unique_ptr<compiled_template>, std::less<>>;

    std::filesystem::path root_;
    mutable std::unordered_map<std::string, std::unique_ptr<json_doc>, path_hash, std::equal_to<>> docs_;
    // Per document of docs_ (an entry for each, so a document of another library or of none is told apart).
    mutable std::unordered_map<const json_doc*, compiled_by_pointer> compiled_;
    mutable std::unique_ptr<layer_table> layers_;
};

// The content folder beside the program, unless one is given: the KOLVA_CONTENT environment variable, then
// "content" next to the executable's folder, then the source tree's.
std::filesystem::path default_content_root(const char* argv0, const char* compiled_in);

} // namespace engine
