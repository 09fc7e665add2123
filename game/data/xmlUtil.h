#pragma once
// The XML definition-table reader. A table is a top element "root" holding one element per record, named by
// the record's class; inside it one element per field, named by the field, holding the value as text; a
// field that holds a record (a stat block) holds that record's elements instead. Class and field names are
// those of the member descriptions; fields a record does not mention keep their defaults.
//
// Anything the reader cannot take — a missing file, text that is not XML, no "root", an unknown class, field
// or enumeration value, a value of the wrong kind — is an engine::content_error with the file, the line and
// what was expected.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/describe.h"

namespace engine {
class content_error;
class content_library;
} // namespace engine

namespace kolva {

class xmlUtil {
public:
    // One object a table made, as its own class.
    class record {
    public:
        const engine::class_desc* type = nullptr;
        std::shared_ptr<void> object; // points at the object as its own class
        int line = 0;                 // line of its element

        // The object as T when its class is T or derives from it, else null.
        template <class T> std::shared_ptr<T> as() const {
            void* p = object.get();
            for (const engine::class_desc* d = type; d; d = d->base) {
                if (d == &T::static_desc()) return std::shared_ptr<T>(object, static_cast<T*>(p));
                if (d->base) p = d->to_base(p);
            }
            return nullptr;
        }
    };

    // Makes T nameable in the tables under its description's name. Safe to call more than once.
    template <class T> static void addClass() {
        classes()[T::static_desc().name] = {&T::static_desc(),
                                            [] { return std::shared_ptr<void>(std::make_shared<T>()); }};
    }
    static bool hasClass(std::string_view name);

    // The top-level records of the table "data/" + _fileName (".xml" added), in document order.
    static std::vector<record> LoadXML(const engine::content_library& content, std::string_view _fileName);
    // The same over text already loaded; file names the table in messages.
    static std::vector<record> LoadXMLText(std::string_view text, const std::string& file);
    // The same, reading on past a record it refuses: each refused top-level record is handed to `refused`
    // and left out. A fault of the whole table (not XML, no "root") is still thrown.
    static std::vector<record> LoadXMLEach(std::string_view text, const std::string& file,
                                           const std::function<void(const engine::content_error&)>& refused);

private:
    struct entry {
        const engine::class_desc* desc = nullptr;
        std::shared_ptr<void> (*make)() = nullptr;
    };
    static std::map<std::string, entry, std::less<>>& classes();
};

} // namespace kolva
