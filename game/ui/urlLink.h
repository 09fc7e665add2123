#pragma once
// Link buttons: link() opens the address in the system browser (http and https only). urlLink_platform
// opens url_android on the Android build (and the desktop) and url_ios on the other.
#include <string>

#include "engine/scene/component.h"

namespace kolva {

class urlLink : public engine::component {
    KOLVA_COMPONENT(urlLink)

public:
    std::string url;
    void link();
};

class urlLink_platform : public engine::component {
    KOLVA_COMPONENT(urlLink_platform)

public:
    std::string url_android;
    std::string url_ios;
    void link();
};

} // namespace kolva
