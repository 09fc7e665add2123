#pragma once
// The deployment settings of the ad and offerwall services, read from "settings/ads" and
// "settings/offerwall" and checked when the game starts: a key or id of the wrong form is a content error
// naming the file and the line. Keys and ids are never logged or shown; messages say what form was expected.
//
// The provider and the sandbox's failing loads can also be chosen for one run (the kolva command's --ads and
// --ad-fail-loads): those choices win over the file.
#include <optional>
#include <string>
#include <vector>

namespace engine {
class content_library;
}

namespace kolva {

struct ad_settings {
    std::string provider = "offline"; // "sandbox" or "offline"
    std::string sdkKey;               // 86 letters, digits and underscores
    std::string interstitialAdUnitId; // 16 lower-case hexadecimal digits
    std::string rewardedAdUnitId;     // 16 lower-case hexadecimal digits
    double loadSeconds = 1.5;         // sandbox: how long a load takes
    double interstitialSeconds = 3;   // sandbox: how long an interstitial runs
    double rewardedSeconds = 5;       // sandbox: how long a rewarded ad runs before its reward
    bool failLoads = false;           // sandbox: every load fails (to watch the retries)

    // Throws engine::content_error for a missing file or a bad value. Without content, the defaults.
    static ad_settings read(const engine::content_library* content);
    // The run's choices over the file (empty / none: the file's).
    static inline std::string providerOverride;
    static inline std::optional<bool> failLoadsOverride;
};

struct offerwall_settings {
    std::string provider = "offline";    // "sandbox" or "offline"
    double connectSeconds = 2;           // sandbox: until the connection succeeds
    std::vector<std::string> placements; // sandbox: the placements that have content, in any order
    std::vector<double> contentSeconds;  // sandbox: per placement, until its content is ready

    static offerwall_settings read(const engine::content_library* content);
    static inline std::string providerOverride;
};

// The ad, offerwall and test-device settings checked (kolva check-content and the start of a run); throws
// the first problem.
void check_service_settings(const engine::content_library& content);

} // namespace kolva
