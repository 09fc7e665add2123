#pragma once
// Opening a web address in the system browser. Only http and https addresses are opened, and the browser is
// started directly (xdg-open with the address as its one argument), never through a shell, so an address
// cannot run anything. The device's opener serves unless a test attaches a fake one.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// True for an absolute http:// or https:// address with a host and no spaces or control characters.
bool is_web_link(std::string_view url);

class link_opener {
public:
    virtual ~link_opener() = default;
    // Opens url when is_web_link(url); false (logged) otherwise or when the browser cannot be started.
    bool open(std::string_view url);

    // The attached opener, else the device's.
    static link_opener& current();
    // Uses this one from now on (nullptr: back to the device's); returns the previously attached one.
    static link_opener* attach(link_opener* o);

protected:
    // Called with a checked address only.
    virtual bool launch(const std::string& url) = 0;
};

// The device: xdg-open, started with posix_spawnp and not waited for.
class system_link_opener : public link_opener {
protected:
    bool launch(const std::string& url) override;
};

// Records what it was asked to open (tests).
class fake_link_opener : public link_opener {
public:
    std::vector<std::string> opened;

protected:
    bool launch(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

} // namespace engine
