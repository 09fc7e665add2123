#pragma once
// A template read once: every key, component class, field and path of a template (with the templates placed
// inside it) looked up and checked the first time it is built, every value converted, so that each later
// build only makes the objects and assigns what was read.
//
// A build from the compiled form makes the same objects in the same order, with the same names, fields,
// activity and lenient-value notes as reading the JSON would, and fails where that would: compiling checks
// everything a build checks, with the same messages at the same file and line.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class content_library;
class game_object;
class object_ref;
class scene;
struct json_doc;

class compiled_template {
public:
    // Reads the template at pointer ("" for the whole document) of doc, with the templates it places from
    // content. A fault is a content_error as building would throw it (a fault inside a placed template is
    // reported at the placement, naming where inside it lies); the lenient notes read before it are reported.
    // The compiled form points into doc and the content's documents: it lives no longer than they do.
    static std::unique_ptr<compiled_template> compile(const json_doc& doc, const std::string& pointer,
                                                      const content_library* content);
    ~compiled_template();

    // Builds the tree under parent (nullptr: a root), its objects still building (no callbacks yet); every
    // object made is added to created, so a caller can take a failed tree back. Reports the template's
    // lenient notes as reading it did. Throws content_error where a value that can only be set on the object
    // itself (a field described by hand) fails.
    game_object& build(scene& s, game_object* parent, std::vector<object_ref>& created) const;

    // The number of objects a build makes.
    std::size_t object_count() const { return object_count_; }

    struct scope; // a template with its placed templates, as compiled (compiled_template.cpp)

private:
    compiled_template();
    std::unique_ptr<scope> root_;
    std::size_t object_count_ = 0;
};

} // namespace engine
