#pragma once
// How big content may be, in one place. Content beyond a limit is refused where it is read, with its file
// and line, by the game at start and by check-content alike: a limit keeps a mistake (or a hostile file)
// from costing gigabytes or hanging a run, and each stands well above what the shipped content uses.
#include <cstddef>

namespace engine::content_limits {

// One content file of any kind (templates, tables, screens); the largest shipped is about 60 KB.
constexpr std::size_t file_bytes = 4 * 1024 * 1024;
// Objects and lists opened inside one another in a JSON file; the shipped screens reach about 12.
constexpr int json_nesting = 64;
// Templates placed inside templates ({"template": ...}), counting the outermost.
constexpr int template_nesting = 16;
// Objects one instantiation may create, nested templates included; the largest shipped map makes about 400.
constexpr std::size_t objects_per_template = 5000;

} // namespace engine::content_limits
