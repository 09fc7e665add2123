/*
 * Loads JSON documents from one content folder and keeps them with a table of source lines, so a
 * later error can name file and line. A path goes through file_of, read_text and parse_json_doc,
 * where an iterator and a SAX handler share one line counter while the tree is built.
 * content_library fills its caches of documents, compiled templates and layers on first use,
 * inside const methods and without a lock, so calls on one library must not overlap between
 * threads. Bad paths, oversized files and malformed JSON come out as content_error.
 */
#include "engine/scene/content.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/core/content_error.h"
#include "engine/core/content_limits.h"
#include "engine/scene/compiled_template.h"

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
    // Held by pointer so that copies of the iterator advance one common count. The text may
    // therefore be walked only once, or its newlines would count twice.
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

// Builds the document with nlohmann's own DOM builder and records the line of every key and every value
// inside a list; refuses nesting deeper than the limit before it costs anything.
class line_recorder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
    using base = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;

public:
    // The base's handlers are not virtual: the members below are the ones called because sax_parse
    // is a template on the handler's type. Each must pass its event on to the base, or the tree
    // would miss that value.
    line_recorder(nlohmann::json& root, json_doc& doc, const int& line)
        : base(root, true), doc_(doc), line_(line) {}

    bool start_object(std::size_t n) { return open(false) && base::start_object(n); }
    bool start_array(std::size_t n) { return open(true) && base::start_array(n); }
    bool end_object() {
        leave();
        return base::end_object();
    }
    bool end_array() {
        leave();
        return base::end_array();
    }
    bool key(std::string& k) {
        // If the value turns out to be an object or list, open takes this entry as the parent of
        // what lies inside.
        current_ = doc_.lines.add(stack_.back().entry, k, line_);
        return base::key(k);
    }
    bool null() {
        return value([&] { return base::null(); });
    }
    bool boolean(bool v) {
        return value([&] { return base::boolean(v); });
    }
    bool number_integer(std::int64_t v) {
        return value([&] { return base::number_integer(v); });
    }
    bool number_unsigned(std::uint64_t v) {
        return value([&] { return base::number_unsigned(v); });
    }
    bool number_float(double v, const std::string& s) {
        return value([&] { return base::number_float(v, s); });
    }
    bool string(std::string& v) {
        return value([&] { return base::string(v); });
    }
    bool binary(nlohmann::json::binary_t& v) {
        return value([&] { return base::binary(v); });
    }
    bool parse_error(std::size_t position, const std::string& last_token, const nlohmann::detail::exception& ex) {
        // Nothing is thrown here: false stops sax_parse, and parse_json_doc throws with the file's
        // name added.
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
        int entry; // the line entry of the object or list
        bool array;
        // The index the next value of a list will get; unused for an object.
        std::size_t next;
    };
    bool open(bool array) {
        if (static_cast<int>(stack_.size()) >= content_limits::json_nesting) {
            error_line = line_;
            error_text = "nested deeper than " + std::to_string(content_limits::json_nesting) +
                         " levels of objects and lists";
            return false;
        }
        // This must run before the push: it numbers the value within the enclosing list and sets
        // current_, which the new level then takes as its entry.
        enter_value();
        stack_.push_back({current_, array, 0});
        return true;
    }
    // A value inside a list gets the next index as its step; the first value is the root.
    void enter_value() {
        if (!stack_.empty() && stack_.back().array) {
            current_ = doc_.lines.add(stack_.back().entry, std::to_string(stack_.back().next++), line_);
        } else if (stack_.empty()) {
            current_ = json_lines::root;
            doc_.lines.set_root_line(line_);
        }
    }
    template <class F> bool value(F&& f) {
        // A scalar in a list adds no entry but uses up an index, so later siblings keep their true
        // position: in [5, {}] the object is recorded as step "1". A pointer to the 5 resolves to
        // the line of the list.
        if (!stack_.empty() && stack_.back().array) stack_.back().next++;
        return f();
    }
    void leave() {
        stack_.pop_back();
        current_ = stack_.empty() ? json_lines::root : stack_.back().entry;
    }

    json_doc& doc_;
    const int& line_;
    std::vector<level> stack_;
    int current_ = json_lines::root;
};

std::string strip_library_prefix(std::string what) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..." → the part after
    // "syntax error"-style detail is what a modder needs.
    auto colon = what.find(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

} // namespace

// Entry 0 is the root and exists from the start, so line_of has an answer even when nothing was
// recorded.
json_lines::json_lines() : line_{1} {}

std::string json_lines::key(int parent, std::string_view step) {
    // The parent's digits end at the first slash, so a step that itself contains slashes cannot be
    // confused with another parent's child.
    std::string k = std::to_string(parent);
    k += '/';
    k.append(step);
    return k;
}

int json_lines::add(int parent, std::string_view step, int line) {
    // The number offered is the index the new line takes in line_, so the map and the vector must
    // grow together. A repeated key keeps its first number.
    const auto [it, fresh] = children_.emplace(key(parent, step), static_cast<int>(line_.size()));
    if (fresh)
        line_.push_back(line);
    else
        line_[static_cast<std::size_t>(it->second)] = line; // a key given twice: the last one counts
    return it->second;
}

int json_lines::line_of(std::string_view pointer) const {
    // Walk the pointer's steps ("/a~1b/0" → "a/b", "0") as far as entries go; the deepest found answers.
    int entry = root;
    std::string step;
    std::size_t at = 0;
    while (at < pointer.size() && pointer[at] == '/') {
        // After the last step find returns npos, which min turns into the end of the pointer.
        const std::size_t end = std::min(pointer.find('/', at + 1), pointer.size());
        step.clear();
        for (std::size_t i = at + 1; i < end; ++i) {
            // Decoding in one pass matters: "~01" becomes "~1", where replacing "~0" first and
            // "~1" after would wrongly give "/".
            if (pointer[i] == '~' && i + 1 < end && (pointer[i + 1] == '0' || pointer[i + 1] == '1')) {
                step += pointer[++i] == '0' ? '~' : '/';
            } else {
                step += pointer[i];
            }
        }
        const auto it = children_.find(key(entry, step));
        // entry still names the parent here, so "/components/0/hp" on a component without hp gives
        // the line where component 0 starts.
        if (it == children_.end()) break;
        entry = it->second;
        at = end;
    }
    return line_[static_cast<std::size_t>(entry)];
}

std::uint64_t doc_stamp::next() {
    // Atomic, so documents made on different threads still get different numbers; the first one is
    // 1.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

json_doc parse_json_doc(std::string text, std::string file_for_messages) {
    json_doc doc;
    doc.file = std::move(file_for_messages);
    if (text.size() > content_limits::file_bytes)
        throw content_error(doc.file, 0,
                            "larger than " + std::to_string(content_limits::file_bytes / 1024) +
                                " KB, the most a content file may be");
    int line = 1;
    // Both iterators point into text and at line, and the recorder below refers to the same line,
    // so these locals must outlive the parse.
    counting_iterator first{text.data(), &line}, last{text.data() + text.size(), &line};
    line_recorder sax(doc.root, doc, line);
    // The last two arguments make anything after the document's value an error and let comments in
    // the JSON pass.
    const bool ok = nlohmann::json::sax_parse(first, last, &sax, nlohmann::json::input_format_t::json, true, true);
    if (!ok || sax.is_errored()) {
        // An error_line of 0 means the handler recorded none, so the counter's position at the
        // stop is used.
        throw content_error(doc.file, sax.error_line ? sax.error_line : line,
                            sax.error_text.empty() ? "malformed JSON" : strip_library_prefix(sax.error_text));
    }
    return doc;
}

// ---- layers ----

void layer_table::set(std::string name, int layer) {
    if (layer < 0 || layer > 31) return;
    // Copied before the next line moves the name away. When two names share a number, find knows
    // both and name_of gives the one set last.
    names_[layer] = name;
    by_name_[std::move(name)] = layer;
}
int layer_table::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? -1 : it->second;
}
const std::string& layer_table::name_of(int layer) const {
    // The result is a reference, so an unknown layer needs an empty string that outlives the call.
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
content_library::~content_library() = default;

std::filesystem::path content_library::file_of(std::string_view path, std::string_view extension) const {
    std::filesystem::path rel{std::string(path) + std::string(extension)};
    // Content names files inside the content folder only.
    bool escapes = rel.is_absolute() || path.empty();
    // Tests the path as written, without touching the disk, so "unit/../hero" is refused too. An
    // absolute path is refused because joining it to root_ would discard root_.
    for (const auto& part : rel)
        if (part == "..") escapes = true;
    if (escapes) throw content_error(std::string(path), 0, "a content path must stay inside the content folder");
    return root_ / rel;
}

bool content_library::exists(std::string_view path, std::string_view extension) const {
    try {
        return std::filesystem::is_regular_file(file_of(path, extension));
    } catch (const content_error&) {
        // A path that file_of refuses counts as absent instead of stopping the caller.
        return false;
    }
}

std::string content_library::read_text(std::string_view path, std::string_view extension) const {
    const auto file = file_of(path, extension);
    const std::string shown = std::string(path) + std::string(extension);
    std::error_code error;
    // On Linux a stream can open a folder and fail only on reading, so this case is caught first
    // to give a clear message.
    if (std::filesystem::is_directory(file, error)) throw content_error(shown, 0, "is a folder, not a file");
    // A failed size query is passed over, leaving a missing file to the message of the open below.
    if (const auto size = std::filesystem::file_size(file, error); !error && size > content_limits::file_bytes)
        throw content_error(shown, 0,
                            "larger than " + std::to_string(content_limits::file_bytes / 1024) +
                                " KB, the most a content file may be");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw content_error(shown, 0, "no such content file (looked in " + root_.filename().string() + "/)");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw content_error(shown, 0, "could not be read");
    return ss.str();
}

const json_doc& content_library::json(std::string_view path) const {
    auto it = docs_.find(path);
    if (it != docs_.end()) return *it->second;
    auto key = std::string(path);
    // A failed read or parse throws before anything is stored, so the next call tries again. The
    // map holds the document by pointer, which keeps its address fixed as the map grows; compiled_
    // uses that address as its key.
    auto doc = std::make_unique<json_doc>(parse_json_doc(read_text(path, ".json"), key + ".json"));
    const json_doc& kept = *docs_.emplace(key, std::move(doc)).first->second;
    // Creates an empty entry, which is how compiled recognises the document as one of this
    // library's.
    compiled_[&kept];
    return kept;
}

const compiled_template* content_library::compiled(const json_doc& doc, std::string_view pointer) const {
    auto of_doc = compiled_.find(&doc);
    if (of_doc == compiled_.end()) return nullptr;
    compiled_by_pointer& kept = of_doc->second;
    if (auto it = kept.find(pointer); it != kept.end()) return it->second.get();
    // compile receives this library and may load more documents through it. kept stays valid then,
    // since an unordered_map does not move its elements when it grows, but the iterator of_doc may
    // not be used after this.
    auto t = compiled_template::compile(doc, std::string(pointer), this);
    return kept.emplace(std::string(pointer), std::move(t)).first->second.get();
}

const layer_table& content_library::layers() const {
    if (layers_) return *layers_;
    auto table = std::make_unique<layer_table>();
    // Set before the file is read, so the file may rename layer 0: with "world" at 0, name_of(0)
    // gives "world" while find("default") still gives 0.
    table->set("default", 0);
    if (exists("settings/layers", ".json")) {
        const json_doc& doc = json("settings/layers");
        // A file without "layers" yields a null value, which the object check below reports; only
        // a missing file means the default alone.
        const auto& layers = doc.root.contains("layers") ? doc.root["layers"] : nlohmann::json();
        if (!layers.is_object())
            throw content_error(doc.file, 1, "expected {\"layers\": {\"name\": number, ...}}");
        for (const auto& [name, value] : layers.items()) {
            if (!value.is_number_integer() || value.get<int>() < 0 || value.get<int>() > 31)
                throw content_error(doc.file, doc.line_of("/layers/" + name), "a layer is a number from 0 to 31");
            table->set(name, value.get<int>());
        }
    }
    // Stored only once the whole file has passed, so an error never leaves a half-filled table
    // behind.
    layers_ = std::move(table);
    return *layers_;
}

std::vector<std::string> content_library::list(std::string_view folder, std::string_view extension) const {
    std::vector<std::string> out;
    std::error_code ec;
    const auto dir = root_ / std::string(folder);
    // With the error code a missing folder gives an empty list, not an exception.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != extension) continue;
        // Relative to root_, not to folder, so the result can be handed straight to json.
        auto rel = std::filesystem::relative(it->path(), root_).replace_extension("");
        out.push_back(rel.generic_string());
    }
    // Directory order is unspecified; sorting makes the result the same on every machine.
    std::sort(out.begin(), out.end());
    return out;
}

std::filesystem::path default_content_root(const char* argv0, const char* compiled_in) {
    // Taken as given, without checking that the folder exists; an empty variable counts as unset.
    if (const char* env = std::getenv("KOLVA_CONTENT"); env && *env) return env;
    std::error_code ec;
    if (argv0) {
        // The link exists on Linux; where it cannot be resolved, the path the program was started
        // with serves instead.
        auto exe = std::filesystem::canonical("/proc/self/exe", ec);
        if (ec) exe = std::filesystem::absolute(argv0, ec);
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            // Asking for the settings folder keeps an unrelated "content" folder from matching.
            // For /a/b/run the search tries /a/b, then /a, and stops before the root.
            if (std::filesystem::is_directory(dir / "content" / "settings", ec)) return dir / "content";
        }
    }
    return compiled_in ? std::filesystem::path(compiled_in) : std::filesystem::path("content");
}

} // namespace engine
