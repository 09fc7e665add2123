#pragma once
// Whether the device can reach the network: the ad and offerwall layers ask before they load, and the ad
// buttons show an offline look without it. The device's answer serves unless a test attaches a fake one.
namespace engine {

class network_reachability {
public:
    virtual ~network_reachability() = default;
    virtual bool reachable() const = 0;

    // The attached answer, else the device's.
    static const network_reachability& current();
    // Uses this one from now on (nullptr: back to the device's); returns the previously attached one.
    static const network_reachability* attach(const network_reachability* n);
};

// The device: reachable while a network interface other than the loopback one is up and running. Read at
// most once a second (it walks the interface list).
class system_network : public network_reachability {
public:
    bool reachable() const override;
};

// What it is told (tests).
class fake_network : public network_reachability {
public:
    bool online = true;
    bool reachable() const override { return online; }
};

} // namespace engine
