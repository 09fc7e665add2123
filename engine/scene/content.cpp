#include "engine/scene/content.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/content_error.h"

namespace engine {

namespace {

// An input iterator over text that counts the lines it has passed, so the parser's callbacks know the line
// of the token they are handed.
struct counting_iterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* p = nullptr;
    int* line = nullptr;

    reference operator*() const { return *p; }
    counting_iterator& operator++() {
        if (*p == '\n') ++*line;
        ++p;
        return *this;
    }
    counting_iterator operator++(int) {
        auto old = *this;
        ++*this;
        return old;
    }
    bool operator==(const counting_iterator& o) const { return p == o.p; }
    bool operator!=(const counting_iterator& o) const { return p != o.p; }
};

std::string escape_pointer_token(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// Builds the document with nlohmann's own DOM builder and records the line of every key and every object or
// array opened inside an array.
class line_recorder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
    using base = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;

public:
    line_recorder(nlohmann::json& root, json_doc& doc, const int& line) : base(root, true), doc_(doc), line_(line) {}

    bool start_object(std::size_t n) {
        enter_value();
        stack_.push_back({path_, false, 0});
        return base::start_object(n);
    }
    bool start_array(std::size_t n) {
        enter_value();
        stack_.push_back({path_, true, 0});
        return base::start_array(n);
    }
    bool end_object() {
        leave();
        return base::end_object();
    }
    bool end_array() {
        leave();
        return base::end_array();
    }
    bool key(std::string& k) {
        path_ = stack_.back().path + "/" + escape_pointer_token(k);
        doc_.lines.emplace(path_, line_);
        return base::key(k);
    }
    bool null() { return value([&] { return base::null(); }); }
    bool boolean(bool v) { return value([&] { return base::boolean(v); }); }
    bool number_integer(std::int64_t v) { return value([&] { return base::number_integer(v); }); }
    bool number_unsigned(std::uint64_t v) { return value([&] { return base::number_unsigned(v); }); }
    bool number_float(double v, const std::string& s) { return value([&] { return base::number_float(v, s); }); }
    bool string(std::string& v) { return value([&] { return base::string(v); }); }
    bool binary(nlohmann::json::binary_t& v) { return value([&] { return base::binary(v); }); }
    bool parse_error(std::size_t position, const std::string& last_token, const nlohmann::detail::exception& ex) {
        error_line = line_;
        error_text = ex.what();
        (void)position;
        (void)last_token;
        return false;
    }

    int error_line = 0;
    std::string error_text;

private:
    struct level {
        std::string path;
        bool array;
        std::size_t next;
    };
    // A value inside an array gets the next index as its path.
    void enter_value() {
        if (!stack_.empty() && stack_.back().array) {
            path_ = stack_.back().path + "/" + std::to_string(stack_.back().next++);
            doc_.lines.emplace(path_, line_);
        } else if (stack_.empty()) {
            path_.clear();
            doc_.lines.emplace("", line_);
        }
    }
    template <class F> bool value(F&& f) {
        if (!stack_.empty() && stack_.back().array) stack_.back().next++;
        return f();
    }
    void leave() {
        stack_.pop_back();
        path_ = stack_.empty() ? std::string{} : stack_.back().path;
    }

    json_doc& doc_;
    const int& line_;
    std::vector<level> stack_;
    std::string path_;
};

std::string strip_library_prefix(std::string what) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..." → the part after
    // "syntax error"-style detail is what a modder needs.
    auto colon = what.find(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

} // namespace

int json_doc::line_of(const std::string& pointer) const {
    std::string p = pointer;
    while (true) {
        auto it = lines.find(p);
        if (it != lines.end()) return it->second;
        if (p.empty()) return 1;
        p.erase(p.rfind('/'));
    }
}

json_doc parse_json_doc(std::string text, std::string file_for_messages) {
    json_doc doc;
    doc.file = std::move(file_for_messages);
    int line = 1;
    counting_iterator first{text.data(), &line}, last{text.data() + text.size(), &line};
    line_recorder sax(doc.root, doc, line);
    const bool ok = nlohmann::json::sax_parse(first, last, &sax, nlohmann::json::input_format_t::json, true, true);
    if (!ok || sax.is_errored()) {
        throw content_error(doc.file, sax.error_line ? sax.error_line : line,
                            sax.error_text.empty() ? "malformed JSON" : strip_library_prefix(sax.error_text));
    }
    return doc;
}

// ---- layers ----

void layer_table::set(std::string name, int layer) {
    if (layer < 0 || layer > 31) return;
    names_[layer] = name;
    by_name_[std::move(name)] = layer;
}
int layer_table::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? -1 : it->second;
}
const std::string& layer_table::name_of(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < 32 ? names_[layer] : none;
}
std::vector<std::string> layer_table::names() const {
    std::vector<std::string> out;
    for (const auto& [n, l] : by_name_) out.push_back(n);
    return out;
}

// ---- content library ----

content_library::content_library(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path content_library::file_of(std::string_view path, std::string_view extension) const {
    std::filesystem::path rel{std::string(path) + std::string(extension)};
    // Content names files inside the content folder only.
    bool escapes = rel.is_absolute() || path.empty();
    for (const auto& part : rel)
        if (part == "..") escapes = true;
    if (escapes) throw content_error(std::string(path), 0, "a content path must stay inside the content folder");
    return root_ / rel;
}

bool content_library::exists(std::string_view path, std::string_view extension) const {
    try {
        return std::filesystem::is_regular_file(file_of(path, extension));
    } catch (const content_error&) {
        return false;
    }
}

std::string content_library::read_text(std::string_view path, std::string_view extension) const {
    const auto file = file_of(path, extension);
    const std::string shown = std::string(path) + std::string(extension);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw content_error(shown, 0, "no such content file (looked in " + root_.filename().string() + "/)");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw content_error(shown, 0, "could not be read");
    return ss.str();
}

const json_doc& content_library::json(std::string_view path) const {
    auto key = std::string(path);
    auto it = docs_.find(key);
    if (it != docs_.end()) return *it->second;
    auto doc = std::make_unique<json_doc>(parse_json_doc(read_text(path, ".json"), key + ".json"));
    return *docs_.emplace(key, std::move(doc)).first->second;
}

const layer_table& content_library::layers() const {
    if (layers_) return *layers_;
    auto table = std::make_unique<layer_table>();
    table->set("default", 0);
    if (exists("settings/layers", ".json")) {
        const json_doc& doc = json("settings/layers");
        const auto& layers = doc.root.contains("layers") ? doc.root["layers"] : nlohmann::json();
        if (!layers.is_object()) throw content_error(doc.file, 1, "expected {\"layers\": {\"name\": number, ...}}");
        for (const auto& [name, value] : layers.items()) {
            if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() > 31)
                throw content_error(doc.file, doc.line_of("/layers/" + name), "a layer is a number from 0 to 31");
            table->set(name, value.get<int>());
        }
    }
    layers_ = std::move(table);
    return *layers_;
}

std::vector<std::string> content_library::list(std::string_view folder, std::string_view extension) const {
    std::vector<std::string> out;
    std::error_code ec;
    const auto dir = root_ / std::string(folder);
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != extension) continue;
        auto rel = std::filesystem::relative(it->path(), root_).replace_extension("");
        out.push_back(rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::filesystem::path default_content_root(const char* argv0, const char* compiled_in) {
    if (const char* env = std::getenv("KOLVA_CONTENT"); env && *env) return env;
    std::error_code ec;
    if (argv0) {
        auto exe = std::filesystem::canonical("/proc/self/exe", ec);
        if (ec) exe = std::filesystem::absolute(argv0, ec);
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            if (std::filesystem::is_directory(dir / "content" / "settings", ec)) return dir / "content";
        }
    }
    return compiled_in ? std::filesystem::path(compiled_in) : std::filesystem::path("content");
}

} // namespace engine
