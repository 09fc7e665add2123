#include "game/data/xmlUtil.h"

#include <algorithm>
#include <pugixml.hpp>

#include "engine/core/content_error.h"
#include "engine/core/diagnostics.h"
#include "engine/scene/content.h"
#include "game/data/recordCodec.h"

namespace kolva {

namespace {

// Nested records go three deep in practice (root, record, stat block); anything far deeper is not a table.
constexpr int max_depth = 32;

struct reader {
    std::string_view text;
    const std::string& file;
    // The line at the offset last asked for: records are read in document order, so each line is counted on
    // from the one before instead of from the top of the file. An offset before it counts from the top.
    mutable std::size_t counted_to = 0;
    mutable int counted_line = 1;

    // 1-based, as engine::line_of_offset counts.
    int line(const pugi::xml_node& n) const {
        const std::ptrdiff_t at = n.offset_debug();
        if (at < 0) return 0;
        const std::size_t offset = std::min(static_cast<std::size_t>(at), text.size());
        if (offset < counted_to) {
            counted_to = 0;
            counted_line = 1;
        }
        counted_line += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(counted_to),
                                                    text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
        counted_to = offset;
        return counted_line;
    }
    [[noreturn]] void fail(const pugi::xml_node& n, const std::string& message) const {
        throw engine::content_error(file, line(n), message);
    }
};

// The text of every text and character-data node below n, in document order. Walked without recursion:
// a value element may hold elements nested arbitrarily deep.
void inner_text(const pugi::xml_node& n, std::string& out) {
    pugi::xml_node c = n.first_child();
    while (c) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
        if (c.type() == pugi::node_element && c.first_child()) {
            c = c.first_child();
            continue;
        }
        while (c && c != n && !c.next_sibling()) c = c.parent();
        if (!c || c == n) break;
        c = c.next_sibling();
    }
}

std::string field_names(const engine::class_desc& d) {
    std::string names;
    for (const engine::field_desc* f : d.all_fields()) names += (names.empty() ? "" : ", ") + f->name;
    return names;
}

std::string_view trim(std::string_view t) {
    auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!t.empty() && white(t.front())) t.remove_prefix(1);
    while (!t.empty() && white(t.back())) t.remove_suffix(1);
    return t;
}

} // namespace

std::map<std::string, xmlUtil::entry, std::less<>>& xmlUtil::classes() {
    static std::map<std::string, entry, std::less<>> c;
    return c;
}

bool xmlUtil::hasClass(std::string_view name) { return classes().find(name) != classes().end(); }

namespace {

struct owner_ref {
    const engine::class_desc* desc;
    void* object;
};

template <class Classes>
std::vector<xmlUtil::record> read_children(const reader& r, const pugi::xml_node& node, const owner_ref* owner,
                                           int depth, const Classes& classes);

// Reads one child of a record (or of the table): a record element becomes an object in `made` (set into the
// owner's field of its name when there is an owner), a value element sets the owner's field.
template <class Classes>
void read_child(const reader& r, const pugi::xml_node& child, const owner_ref* owner, int depth,
                const Classes& classes, std::vector<xmlUtil::record>& made) {
    const pugi::xml_node first = child.first_child();
    if (!first) return; // an empty element, a text or a comment: nothing to read
    const std::string name = child.name();
    if (first.type() == pugi::node_element) {
        if (depth >= max_depth) r.fail(child, "records nested too deep");
        const auto cls = classes.find(name);
        if (cls == classes.end()) {
            void* probe = owner ? owner->object : nullptr;
            if (const engine::field_desc* f = owner ? owner->desc->find_field(name, &probe) : nullptr)
                r.fail(child, "<" + name + "> of <" + owner->desc->name + "> expects a " + f->type_name +
                                  " as its text, not elements");
            std::string known;
            for (const auto& [n, e] : classes) known += (known.empty() ? "" : ", ") + n;
            r.fail(child, "unknown record class <" + name + "> (the tables know " + known + ")");
        }
        const engine::field_desc* field = nullptr;
        void* field_owner = nullptr;
        if (owner) {
            field_owner = owner->object;
            field = owner->desc->find_field(name, &field_owner);
            if (!field)
                r.fail(child, "<" + owner->desc->name + "> has no field \"" + name + "\" (its fields are " +
                                  field_names(*owner->desc) + ")");
        }
        xmlUtil::record rec{cls->second.desc, cls->second.make(), r.line(child)};
        const owner_ref self{rec.type, rec.object.get()};
        read_children(r, child, &self, depth + 1, classes);
        if (field) {
            try {
                field->set(field_owner, recordCodec::toJson(*rec.type, rec.object.get()));
            } catch (const engine::value_error& e) {
                r.fail(child, "<" + name + "> of <" + owner->desc->name + ">: " + e.what());
            }
        }
        made.push_back(std::move(rec));
    } else if (first.type() == pugi::node_pcdata) {
        if (!owner) return; // a value with no record to hold it
        void* self = owner->object;
        const engine::field_desc* field = owner->desc->find_field(name, &self);
        if (!field)
            r.fail(child, "<" + owner->desc->name + "> has no field \"" + name + "\" (its fields are " +
                              field_names(*owner->desc) + ")");
        std::string value;
        inner_text(child, value);
        engine::take_lenient_note();
        try {
            field->set_text(self, field->type_name == "string" ? std::string_view(value) : trim(value));
        } catch (const engine::value_error& e) {
            r.fail(child, "<" + name + "> of <" + owner->desc->name + ">: " + e.what());
        }
        if (std::string note = engine::take_lenient_note(); !note.empty())
            engine::report_diagnostic(
                {r.file, r.line(child), "<" + name + "> of <" + owner->desc->name + ">: " + note});
    }
    // Any other first child (a comment, a character-data section) leaves the element unread.
}

// Reads the children of node: record elements become objects (set into the owner's field of their name when
// there is an owner), value elements set the owner's fields; returns the objects of this level.
template <class Classes>
std::vector<xmlUtil::record> read_children(const reader& r, const pugi::xml_node& node, const owner_ref* owner,
                                           int depth, const Classes& classes) {
    std::vector<xmlUtil::record> made;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        read_child(r, child, owner, depth, classes, made);
    return made;
}

} // namespace

std::vector<xmlUtil::record> xmlUtil::LoadXMLText(std::string_view text, const std::string& file) {
    return LoadXMLEach(text, file, [](const engine::content_error& e) { throw e; });
}

std::vector<xmlUtil::record>
xmlUtil::LoadXMLEach(std::string_view text, const std::string& file,
                     const std::function<void(const engine::content_error&)>& refused) {
    pugi::xml_document doc;
    const pugi::xml_parse_result result =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_comments, pugi::encoding_utf8);
    if (!result)
        throw engine::content_error(file, engine::line_of_offset(text, static_cast<std::size_t>(result.offset)),
                                    std::string("not well-formed XML: ") + result.description());
    const pugi::xml_node root = doc.child("root");
    if (!root) throw engine::content_error(file, 1, "expected a top element <root> holding the records");
    const reader r{text, file};
    std::vector<record> made;
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        std::vector<record> one;
        try {
            read_child(r, child, nullptr, 0, classes(), one);
        } catch (const engine::content_error& e) {
            refused(e);
            continue;
        }
        for (record& rec : one) made.push_back(std::move(rec));
    }
    return made;
}

std::vector<xmlUtil::record> xmlUtil::LoadXML(const engine::content_library& content, std::string_view _fileName) {
    const std::string path = "data/" + std::string(_fileName);
    return LoadXMLText(content.read_text(path, ".xml"), path + ".xml");
}

} // namespace kolva
