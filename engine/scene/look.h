#pragma once
// What an object looks like on the field seen from above: a list of flat shapes in the object's own units
// (x right, y up, the object's origin at 0, 0), drawn in list order, turned and scaled with the object.
// A look holds only data; the field view draws it. Height (z, negative towards the viewer) shows as lift
// and a shadow.
//
//   { "type": "look", "shadow": true, "shapes": [
//       { "shape": "circle", "at": [0, 0], "radius": 0.45, "color": "#3A6FD8FF", "outline": "#1E3C7AFF" },
//       { "shape": "rect", "at": [0, 0.35], "size": [0.42, 0.26], "angle": 15, "color": "#E6E6E6FF" },
//       { "shape": "sprite", "sprite": "sprite/field/coin", "size": [0.6, 0.6] },
//       { "shape": "text", "text": "Smith", "size": 0.5, "color": "#FFFFFFFF", "outline": "#000000C0" } ] }
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/describe.h"

namespace engine {

enum class look_kind { circle, ring, rect, polygon, line, text, sprite };
KOLVA_NAMESPACE_ENUM_NAMES(look_kind, {"circle", look_kind::circle}, {"ring", look_kind::ring},
                           {"rect", look_kind::rect}, {"box", look_kind::rect}, {"polygon", look_kind::polygon},
                           {"line", look_kind::line}, {"text", look_kind::text}, {"sprite", look_kind::sprite})

struct look_shape {
    look_kind shape = look_kind::circle;
    vec2 at{};                 // centre (circle, ring, rect, text, sprite)
    float radius = 0.5f;       // circle and ring: outer radius
    vec2 size{1, 1};           // rect and sprite: full width and height; text: size.y is the em height
    float angle = 0;           // rect, sprite, text: degrees counter-clockwise from the object's axes
    float width = 0.06f;       // ring and line thickness, and the outline's thickness
    color fill{1, 1, 1, 1};    // "color" in content
    color outline{0, 0, 0, 0}; // a transparent outline draws nothing
    std::vector<vec2> points;  // polygon corners (convex), or the two ends of a line
    std::string text;          // text: what it says
    std::string sprite;        // sprite: content path of a PNG without extension
};

class look : public component {
    KOLVA_COMPONENT(look)
public:
    std::vector<look_shape> shapes;
    color tint{1, 1, 1, 1}; // multiplies every shape; effects fade a look through its alpha
    int order = 0;          // among looks at the same height, lower orders are drawn first
    bool shadow = false;    // a soft shadow on the ground under the object, further away the higher it is
    bool upright = false;   // keeps reading upright on screen whatever its object's turn (names, labels)
};

// Content form of one shape: an object with "shape" and the keys above ("color" for the fill). Unknown keys
// and keys that do not belong to the shape are refused, so a typing slip in content is reported.
template <> struct codec<look_shape> {
    static std::string type_name() { return "look shape ({\"shape\": \"circle\", ...})"; }
    static void from_text(std::string_view t, look_shape& v);
};
template <> void json_read<look_shape>(const json& j, look_shape& v);
template <> void json_write<look_shape>(const look_shape& v, json& out);

} // namespace engine
