#pragma once
// What the ad and the offerwall services have in common: a name for the log, whether their screen is over the
// game, and their work once a frame (where their events arrive, never from inside a call, as a service's
// callbacks arrive on the main thread after the call that caused them). And the choice between the sandbox and
// the provider that never loads anything, as the settings name it.
#include <memory>

namespace engine {
class scene;
}

namespace kolva {

class service_provider {
public:
    virtual ~service_provider() = default;
    virtual const char* name() const = 0;
    // The service's screen is over the game.
    virtual bool isShowing() const = 0;
    // Once a frame, on real time: the service's work and its events.
    virtual void update(engine::scene& s, double real_dt) = 0;
};

// The provider the settings name: the sandbox for "sandbox", else the offline one.
template <class Provider, class Sandbox, class Offline, class Settings>
std::unique_ptr<Provider> providerFor(const Settings& settings) {
    if (settings.provider == "sandbox") return std::make_unique<Sandbox>(settings);
    return std::make_unique<Offline>();
}

} // namespace kolva
