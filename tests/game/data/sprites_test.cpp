/*
 * Reads the shipped sprite pictures straight from the content folder and checks them pixel by
 * pixel. Most checks collect content paths, some from the definition tables and some spelled out,
 * then decode each path into plain RGBA bytes and measure size, drawn area or sameness. A missing
 * or unreadable picture records its own failure and comes back empty, so loops skip it and go on
 * with the rest. The last test goes through the engine's screen renderer instead, to show that the
 * same content reaches the drawing side.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/offscreen_renderer.h"
#include "engine/scene/content.h"
#include "engine/widgets/screen_renderer.h"
#include "game/data/DataBase.h"
#include "game/game_classes.h"
#include "game/ui/ui_dialog_arena.h"
#include "shipped_defs.h"

namespace {

using kolva::DataBase;

// Pixels lie row by row from the top, four bytes each with alpha last and no padding, so pixel (x,
// y) has its alpha at (y * w + x) * 4 + 3. An empty rgba means that loading failed.
struct picture {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    // Counts from 250 up, so nearly solid pixels count as drawn. Soft edge pixels fall in neither
    // this count nor clear().
    int opaque() const {
        int n = 0;
        for (std::size_t i = 3; i < rgba.size(); i += 4) n += rgba[i] >= 250;
        return n;
    }
    int clear() const {
        int n = 0;
        for (std::size_t i = 3; i < rgba.size(); i += 4) n += rgba[i] == 0;
        return n;
    }
};

class ShippedSprites : public kolva_test::shipped_defs {
protected:
    // The picture at a content path, decoded; fails the test when it is missing or unreadable.
    static picture load(const std::string& path) {
        picture p;
        if (!content().exists(path, ".png")) {
            ADD_FAILURE() << "no picture " << path << ".png";
            return p;
        }
        const std::string file = content().file_of(path, ".png").string();
        SDL_Surface* raw = IMG_Load(file.c_str());
        if (!raw) {
            ADD_FAILURE() << "cannot read " << file << ": " << IMG_GetError();
            return p;
        }
        // RGBA32 names a byte order, not a packed integer, so alpha is the fourth byte on every
        // platform, whatever format the PNG decoded to.
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        p.w = s->w;
        p.h = s->h;
        p.rgba.resize(static_cast<std::size_t>(p.w) * p.h * 4);
        for (int y = 0; y < p.h; ++y) {
            // A surface row may be longer than w * 4 bytes, so rows are found by pitch and copied
            // one at a time. Leftover padding would upset the picture comparisons.
            const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
            std::copy(row, row + p.w * 4, p.rgba.begin() + static_cast<std::ptrdiff_t>(y) * p.w * 4);
        }
        SDL_FreeSurface(s);
        return p;
    }
};

TEST_F(ShippedSprites, EveryRecordHasItsOwnIcon) {
    // Every equipment, food and currency record's icon path is a 128 px picture with a drawn item on a clear
    // ground, and no two records share a picture.
    std::vector<std::string> icons;
    for (const auto& part : DataBase::ar_equip)
        for (const auto& e : part) icons.push_back(e->icon());
    for (const auto& f : DataBase::ar_food) icons.push_back(f->icon());
    for (const auto& c : DataBase::ar_common) icons.push_back(c->icon());
    ASSERT_GT(icons.size(), DataBase::ar_common.size());

    // Keyed by the whole pixel data, so two files with different names but equal pixels collide,
    // and the stored path names the earlier one.
    std::map<std::vector<std::uint8_t>, std::string> seen;
    for (const std::string& path : icons) {
        SCOPED_TRACE(path);
        const picture p = load(path);
        // load() has already reported this one; going on would only add follow-up failures, and
        // two failed pictures would count as equal.
        if (p.rgba.empty()) continue;
        EXPECT_EQ(p.w, 128);
        EXPECT_EQ(p.h, 128);
        // At least 2049 of the 16384 pixels must be nearly solid, and at least 820 fully clear.
        EXPECT_GT(p.opaque(), 128 * 128 / 8) << "too little drawn";
        EXPECT_GT(p.clear(), 128 * 128 / 20) << "no clear ground around the item";
        const auto [it, fresh] = seen.emplace(p.rgba, path);
        EXPECT_TRUE(fresh) << "same picture as " << it->second;
    }
}

TEST_F(ShippedSprites, FramesBadgesChestAndSmallSprites) {
    struct want {
        std::string path;
        int size;
    };
    std::vector<want> all{{"sprite/chest/chest", 128}, {"sprite/rich/gold", 64}, {"sprite/rich/dia", 64},
                          {"sprite/field/coin", 64},   {"sprite/field/xp", 64},  {"sprite/field/shadow", 64}};
    for (int g = 1; g <= DataBase::gradeCount; ++g) all.push_back({"sprite/gradeFrame/" + std::to_string(g), 128});
    // The arena dialog's badge for every step of the ladder.
    for (int step = 1; step <= DataBase::maxArenaStep; ++step)
        all.push_back({kolva::ui_dialog_arena::tierSprite(step), 128});
    for (const want& w : all) {
        SCOPED_TRACE(w.path);
        const picture p = load(w.path);
        if (p.rgba.empty()) continue;
        EXPECT_EQ(p.w, w.size);
        EXPECT_EQ(p.h, w.size);
        // Fails from three quarters clear upwards: 3072 pixels of a 64 px picture, 12288 of a 128
        // px one.
        EXPECT_LT(p.clear(), p.w * p.h * 3 / 4) << "nothing much drawn";
    }
    // A grade frame fills its square: its middle is opaque so icons sit on it.
    const picture frame = load("sprite/gradeFrame/1");
    ASSERT_FALSE(frame.rgba.empty());
    EXPECT_EQ(frame.rgba[(64 * 128 + 64) * 4 + 3], 255);
    // The shadow is soft: darkest in the middle, fading out before the edge.
    const picture shadow = load("sprite/field/shadow");
    ASSERT_FALSE(shadow.rgba.empty());
    const auto alpha = [&](int x, int y) { return shadow.rgba[(static_cast<std::size_t>(y) * 64 + x) * 4 + 3]; };
    // Samples run from the centre to halfway up, then the corner and the middle of the top edge.
    EXPECT_GT(alpha(32, 32), alpha(32, 16));
    EXPECT_GT(alpha(32, 16), 0);
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(32, 0), 0);
}

TEST_F(ShippedSprites, GradeFramesAndTiersDiffer) {
    std::map<std::vector<std::uint8_t>, std::string> seen;
    std::vector<std::string> paths;
    for (int g = 1; g <= DataBase::gradeCount; ++g) paths.push_back("sprite/gradeFrame/" + std::to_string(g));
    // Frames and tiers go into one map, so a tier that repeats a frame is caught too.
    for (int t = 0; t <= 3; ++t) paths.push_back("sprite/tier/" + std::to_string(t));
    for (const std::string& path : paths) {
        const picture p = load(path);
        if (p.rgba.empty()) continue;
        const auto [it, fresh] = seen.emplace(p.rgba, path);
        EXPECT_TRUE(fresh) << path << " is the same picture as " << it->second;
    }
}

TEST_F(ShippedSprites, ScreensLoadTheInlineCurrencyPictures) {
    // With the content present the screen renderer draws the currency pictures, not its grey stand-in.
    engine::offscreen_renderer r({64, 64});
    engine::screen_renderer screens(r, &content());
    for (const char* name : {"gold", "dia"}) {
        const engine::texture_id tex = screens.sprite(std::string("sprite/rich/") + name);
        // Id 0 stands for no texture, so the size is asked only of a real one.
        ASSERT_NE(tex, 0u) << name;
        EXPECT_EQ(r.texture_size(tex).x, 64) << name;
    }
}

} // namespace
