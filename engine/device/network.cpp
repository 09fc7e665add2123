/*
 * Judges reachability from the state of the local network interfaces, without sending anything.
 * Callers go through current(), which gives the attached object or else the system one, whose
 * answer is cached.
 */
#include "engine/device/network.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <chrono>

namespace engine {

namespace {
const network_reachability* attached = nullptr;

bool interface_up() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return true; // cannot tell: let the service itself find out
    bool up = false;
    for (const ifaddrs* a = list; a && !up; a = a->ifa_next) {
        const unsigned flags = a->ifa_flags;
        // An interface can be listed without an address, so ifa_addr is checked as well as the
        // flags.
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) && a->ifa_addr;
    }
    freeifaddrs(list);
    return up;
}
} // namespace

const network_reachability& network_reachability::current() {
    static const system_network device;
    return attached ? *attached : device;
}

const network_reachability* network_reachability::attach(const network_reachability* n) {
    const network_reachability* previous = attached;
    attached = n;
    return previous;
}

bool system_network::reachable() const {
    using clock = std::chrono::steady_clock;
    static clock::time_point checked{};
    static bool last = true;
    const clock::time_point now = clock::now();
    // A default time_point means never checked, so the first call looks at the interfaces whatever
    // the clock reads.
    if (checked == clock::time_point{} || now - checked >= std::chrono::seconds(1)) {
        last = interface_up();
        checked = now;
    }
    return last;
}

} // namespace engine
