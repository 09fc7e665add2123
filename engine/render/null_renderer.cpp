/*
 * Stands in for a real back-end by keeping only a size for each texture id. Created, loaded and
 * target textures draw from one counter that starts at 1 and only rises, so 0 stays free to mean
 * no texture or the frame.
 */
#include "engine/render/null_renderer.h"

namespace engine {

texture_id null_renderer::create_texture(vec2i size, std::span<const std::uint8_t> rgba) {
    // Negative sides count as 0 before the unsigned multiplication; a 2 by 3 texture needs 24
    // bytes.
    const std::size_t needed = static_cast<std::size_t>(size.x > 0 ? size.x : 0) * (size.y > 0 ? size.y : 0) * 4;
    if (size.x <= 0 || size.y <= 0 || rgba.size() < needed) return 0;
    ++counts_.textures_created;
    textures_.emplace(next_texture_, size);
    return next_texture_++;
}

texture_id null_renderer::load_texture(const std::filesystem::path&) {
    ++counts_.textures_created;
    textures_.emplace(next_texture_, vec2i{});
    return next_texture_++;
}

vec2i null_renderer::texture_size(texture_id id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? vec2i{} : it->second;
}

void null_renderer::destroy_texture(texture_id id) {
    if (textures_.erase(id) > 0) ++counts_.textures_destroyed;
    is_target_.erase(id);
    // Destroying the current target sends drawing back to the frame, without counting as a target
    // change.
    if (target_ == id) target_ = 0;
}

texture_id null_renderer::create_target(vec2i size) {
    if (size.x <= 0 || size.y <= 0) return 0;
    ++counts_.textures_created;
    textures_.emplace(next_texture_, size);
    is_target_[next_texture_] = true;
    return next_texture_++;
}

bool null_renderer::set_target(texture_id target) {
    if (target != 0 && !is_target_.contains(target)) return false;
    if (target != target_) ++counts_.targets;
    target_ = target;
    return true;
}

vec2 null_renderer::measure_text(std::string_view utf8, float pixel_size) {
    int code_points = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte é is one
    // code point and measures {12, 24} at 20 pixels.
    for (char ch : utf8) code_points += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    if (code_points == 0) return {};
    return {0.6f * pixel_size * static_cast<float>(code_points), 1.2f * pixel_size};
}

} // namespace engine
