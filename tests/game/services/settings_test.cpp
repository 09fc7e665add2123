// The services' settings: the shipped ones read, and a key or id of the wrong form stops the start with the
// file and line, never with the value itself.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/content_error.h"
#include "engine/scene/content.h"
#include "game/services/service_settings.h"
#include "support/test_support.h"

namespace {

// Counts 86 characters, the length the check asks for, and stands unchanged in the rows that break
// another field, so only the value under test can stop them.
const char* good_key = "u8jzPde0IgxLd6GncfBAepfJBd0Kh8oOOL8dKLzd_ocJ2isAjIhKtJ0RlgLKOmxgJTeKdNnFRIBXuDL7DxtpYl";

std::string ads_file(const std::string& key, const std::string& inter, const std::string& rewarded) {
    return "{\n  \"provider\": \"sandbox\",\n  \"sdkKey\": \"" + key + "\",\n  \"interstitialAdUnitId\": \"" +
           inter + "\",\n  \"rewardedAdUnitId\": \"" + rewarded + "\"\n}\n";
}

TEST(service_settings, the_shipped_settings_read) {
    const engine::content_library content(KOLVA_CONTENT);
    const kolva::ad_settings a = kolva::ad_settings::read(&content);
    EXPECT_EQ(a.provider, "sandbox");
    EXPECT_EQ(a.sdkKey.size(), 86u);
    const kolva::offerwall_settings o = kolva::offerwall_settings::read(&content);
    EXPECT_EQ(o.provider, "sandbox");
    EXPECT_EQ(o.placements.size(), 2u);
}

// Each row breaks one value and keeps the others good. The first drops a character, leaving 85;
// the second appends "-" to that, so the length is 86 again and only the kind of character can be
// refused. The third has upper-case letters, the fourth 15 digits instead of 16.
TEST(service_settings, keys_and_ids_of_the_wrong_form_name_the_file_and_line) {
    struct row {
        std::string key, inter, rewarded;
        int line;
        const char* says;
    } rows[] = {
        {std::string(good_key).substr(1), "c7a2ea20b2f14c94", "149405dda1908816", 3, "\"sdkKey\" must be 86"},
        {std::string(good_key).substr(1) + "-", "c7a2ea20b2f14c94", "149405dda1908816", 3, "some of another kind"},
        {good_key, "C7A2EA20B2F14C94", "149405dda1908816", 4, "\"interstitialAdUnitId\" must be 16 lower-case"},
        {good_key, "c7a2ea20b2f14c94", "14f4733f3e7d1bf", 5, "\"rewardedAdUnitId\" must be 16"},
    };
    for (const row& r : rows) {
        // Every row writes into a directory of its own, so no row reads the files of the one
        // before.
        kolva_test::temp_dir dir;
        std::filesystem::create_directories(dir.path() + "/settings");
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // library reads it.
        std::ofstream(dir.path() + "/settings/ads.json") << ads_file(r.key, r.inter, r.rewarded);
        std::ofstream(dir.path() + "/settings/offerwall.json") << "{\"provider\": \"offline\"}\n";
        const engine::content_library content(dir.path());
        try {
            kolva::check_service_settings(content);
            // Records the failure without throwing, so the remaining rows still run.
            ADD_FAILURE() << "accepted: " << r.says;
        } catch (const engine::content_error& e) {
            EXPECT_EQ(e.file(), "settings/ads.json");
            EXPECT_EQ(e.line(), r.line) << r.says;
            EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what();
            // The value never goes into the message.
            EXPECT_EQ(std::string(e.what()).find(r.key.substr(0, 20)), std::string::npos) << e.what();
            // The rewarded id is looked for whole, the key above by its first 20 characters, which
            // also catches a message that quotes only the key's beginning.
            EXPECT_EQ(std::string(e.what()).find(r.rewarded), std::string::npos) << e.what();
        }
    }
}

// The first two ids, 32 lower-case hex digits and an upper-case hyphenated one, must pass, since
// the error has to name device 3, counted from 1.
TEST(service_settings, a_test_device_of_another_form_is_refused_with_its_line) {
    kolva_test::temp_dir dir;
    std::filesystem::create_directories(dir.path() + "/settings");
    std::ofstream(dir.path() + "/settings/ads.json") << ads_file(good_key, "c7a2ea20b2f14c94", "149405dda1908816");
    std::ofstream(dir.path() + "/settings/offerwall.json") << "{\"provider\": \"offline\"}\n";
    std::ofstream(dir.path() + "/settings/testDevices.json")
        << "{\n  \"testDevices\": [\n  \"023c39c200661fccd268a29a0d347301\",\n  "
           "\"7C1C4E4B-2F0E-4C59-9B6A-0D9D2E1F3A4B\",\n"
           "  \"7c1c4e4b-2f0e-4c59-9b6a-0d9d2e1f3a4b\"\n]}\n";
    const engine::content_library content(dir.path());
    try {
        kolva::check_service_settings(content);
        ADD_FAILURE() << "a lower-case hyphenated id was accepted";
    } catch (const engine::content_error& e) {
        EXPECT_EQ(e.file(), "settings/testDevices.json");
        EXPECT_EQ(e.line(), 2); // the list's line
        EXPECT_NE(std::string(e.what()).find("test device 3 "), std::string::npos) << e.what();
    }
}

} // namespace
