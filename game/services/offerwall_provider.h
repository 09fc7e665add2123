#pragma once
// The seam between the offerwall manager and an offerwall service: placements made by name, their content
// requested, asked after and shown, and the service's events, which arrive from update().
#include <string>

#include "game/services/service_provider.h"

namespace kolva {

class offerwall_listener {
public:
    virtual ~offerwall_listener() = default;
    virtual void onConnectSuccess() = 0;
    virtual void onContentReady(int placement) = 0;
    virtual void onContentDismiss(int placement) = 0;
};

class offerwall_provider : public service_provider {
public:
    // The service connects on its own once started; onConnectSuccess follows.
    virtual void start(offerwall_listener& listener) = 0;
    // A placement by name; its handle (0, 1, ...).
    virtual int createPlacement(const std::string& placementName) = 0;
    virtual void requestContent(int placement) = 0;
    virtual bool isContentReady(int placement) const = 0;
    virtual void showContent(int placement) = 0;
};

// Never connects.
class offline_offerwall_provider : public offerwall_provider {
public:
    const char* name() const override { return "offline"; }
    void start(offerwall_listener&) override {}
    int createPlacement(const std::string&) override { return next_++; }
    void requestContent(int) override {}
    bool isContentReady(int) const override { return false; }
    void showContent(int) override {}
    bool isShowing() const override { return false; }
    void update(engine::scene&, double) override {}

private:
    int next_ = 0;
};

} // namespace kolva
