/*
 * Reads and writes the shapes of a look as JSON objects and describes the look component's fields.
 * Reading finds the shape's kind first, since the kind decides which other keys are allowed, then
 * fills a local shape key by key and checks what the kind requires. Writing walks the same key
 * lists, so a key added to one kind must be listed there and handled in both the reader and the
 * writer.
 */
#include "engine/scene/look.h"

#include "engine/scene/describe_json.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

namespace engine {

namespace {

// The keys each kind of shape reads besides "shape" and "color".
std::span<const std::string_view> keys_of(look_kind k) {
    // The arrays are static because the returned span only points at them and must outlive the
    // call.
    static constexpr std::string_view circle[] = {"at", "radius", "outline", "width"};
    static constexpr std::string_view ring[] = {"at", "radius", "width"};
    static constexpr std::string_view rect[] = {"at", "size", "angle", "outline", "width"};
    static constexpr std::string_view polygon[] = {"points", "outline", "width"};
    static constexpr std::string_view line[] = {"points", "width"};
    static constexpr std::string_view text[] = {"at", "size", "angle", "outline", "text"};
    static constexpr std::string_view sprite[] = {"at", "size", "angle", "sprite"};
    switch (k) {
    case look_kind::circle:
        return circle;
    case look_kind::ring:
        return ring;
    case look_kind::rect:
        return rect;
    case look_kind::polygon:
        return polygon;
    case look_kind::line:
        return line;
    case look_kind::text:
        return text;
    case look_kind::sprite:
        return sprite;
    }
    return {};
}

// Puts the key in front of a value_error's message, so that a bad value inside a long list of
// shapes can be traced; other exceptions pass through unchanged.
template <class V> void read(const json& j, std::string_view key, V& out) {
    try {
        json_read(j, out);
    } catch (const value_error& e) {
        throw value_error("\"" + std::string(key) + "\": " + e.what());
    }
}

} // namespace

template <> void json_read<look_shape>(const json& j, look_shape& v) {
    if (!j.is_object()) throw value_error("expected " + codec<look_shape>::type_name());
    // Filled apart from v, so a shape that is refused halfway leaves v as it was. Keys left out
    // keep look_shape's defaults: a circle without "radius" gets 0.5.
    look_shape s;
    auto kind = j.find("shape");
    if (kind == j.end()) throw value_error("a look shape needs \"shape\" (" + enum_choices<look_kind>() + ")");
    read(*kind, "shape", s.shape);
    const auto allowed = keys_of(s.shape);
    for (const auto& [key, value] : j.items()) {
        if (key == "shape") continue;
        if (key == "color") {
            read(value, key, s.fill);
        } else if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            throw value_error("\"" + key + "\" does not belong to a " + enum_name(s.shape) + " shape");
        } else if (key == "at") {
            read(value, key, s.at);
        } else if (key == "radius") {
            read(value, key, s.radius);
        } else if (key == "size") {
            // A text's size is its em height alone.
            if (value.is_number()) {
                // The kind is not asked here, so a single number also works for a rect or sprite:
                // "size": 2 gives a 2 by 2 square.
                float n = 0;
                read(value, key, n);
                s.size = {n, n};
            } else {
                read(value, key, s.size);
            }
        } else if (key == "angle") {
            read(value, key, s.angle);
        } else if (key == "width") {
            read(value, key, s.width);
        } else if (key == "outline") {
            read(value, key, s.outline);
        } else if (key == "points") {
            read(value, key, s.points);
        } else if (key == "text") {
            read(value, key, s.text);
        } else if (key == "sprite") {
            read(value, key, s.sprite);
        }
    }
    // Checked after the loop so that a missing "points" is caught too: the list is then still
    // empty.
    if (s.shape == look_kind::line && s.points.size() != 2) throw value_error("a line needs two \"points\"");
    if (s.shape == look_kind::polygon && s.points.size() < 3)
        throw value_error("a polygon needs at least three \"points\"");
    if (s.shape == look_kind::sprite && s.sprite.empty()) throw value_error("a sprite shape needs \"sprite\"");
    v = std::move(s);
}

void codec<look_shape>::from_text(std::string_view, look_shape&) {
    throw value_error("a look shape is written as a JSON object, not as text");
}

template <> void json_write<look_shape>(const look_shape& v, json& out) {
    json j = {{"shape", enum_name(v.shape)}, {"color", json_value(v.fill)}};
    // Members the kind does not use are left out, since the reader would refuse them: a ring's
    // outline, even when set, is not written.
    for (std::string_view key : keys_of(v.shape)) {
        if (key == "at") j["at"] = json_value(v.at);
        if (key == "radius") j["radius"] = v.radius;
        if (key == "size") j["size"] = json_value(v.size);
        if (key == "angle") j["angle"] = v.angle;
        if (key == "width") j["width"] = v.width;
        if (key == "outline") j["outline"] = json_value(v.outline);
        if (key == "points") j["points"] = json_value(v.points);
        if (key == "text") j["text"] = v.text;
        if (key == "sprite") j["sprite"] = v.sprite;
    }
    out = std::move(j);
}

// Built on the first call and shared by later ones; component look-ups compare descriptions by
// address first, so there must be just one.
const class_desc& look::static_desc() {
    static const class_desc d = describe<look>("look")
                                    .field("shapes", &look::shapes)
                                    .field("tint", &look::tint)
                                    .field("order", &look::order)
                                    .field("shadow", &look::shadow)
                                    .field("upright", &look::upright)
                                    .done();
    return d;
}

} // namespace engine
