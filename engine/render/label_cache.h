#pragma once
// Rendered text labels kept as textures, least recently used dropped first: a CJK label costs about 0.1 ms to
// rasterise, far too much to redo every frame for every text on screen.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/render/script_runs.h"

struct SDL_Texture;
struct SDL_Surface;

namespace engine {

// Labels are white glyphs tinted when drawn, so the colour is not part of the key.
struct label_key {
    std::string text;
    int pixel_size = 0;
    font_face han_face = font_face::simplified_chinese;
    bool operator==(const label_key&) const = default;
};

struct label {
    SDL_Texture* texture = nullptr; // owned by the cache; nullptr for text that draws nothing
    SDL_Surface* texels = nullptr;  // its texels in memory, where the game blends them itself; owned too
    vec2i size;
    // Copies already multiplied by the colours the label was last drawn in (a tinted blit is slow in
    // software): the colour as RGBA bytes, its copy once it was asked for twice, owned by the cache.
    struct tinted_copy {
        std::uint32_t tint = 0;
        SDL_Texture* texture = nullptr;
    };
    tinted_copy tinted[2];
    int next_tinted = 0; // the slot a new colour takes
    // The label with its outline composed once (the game's own blender draws it in one pass), for the
    // colours and offset it was last drawn with; made the second time alike, owned by the cache.
    struct outlined_copy {
        std::uint32_t fill = 0, edge = 0; // RGBA bytes
        int offset = 0;
        SDL_Surface* texels = nullptr;
    };
    outlined_copy outlined;
};

class label_cache {
public:
    explicit label_cache(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}
    ~label_cache() { clear(); }
    label_cache(const label_cache&) = delete;
    label_cache& operator=(const label_cache&) = delete;

    // The cached label, now the most recently used; nullptr when absent.
    label* find(const label_key& key);
    // Stores a label (taking its texture), dropping the least recently used beyond the capacity.
    label& insert(label_key key, label value);
    // Destroys every texture.
    void clear();
    // Destroys a label's textures.
    static void destroy(label& l);
    std::size_t size() const { return entries_.size(); }
    std::size_t capacity() const { return capacity_; }

private:
    struct key_hash {
        std::size_t operator()(const label_key& k) const;
    };
    using entry = std::pair<label_key, label>;

    std::size_t capacity_;
    std::list<entry> entries_; // most recently used first
    std::unordered_map<label_key, std::list<entry>::iterator, key_hash> index_;
};

} // namespace engine
