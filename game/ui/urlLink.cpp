/*
 * Registers two link components with the engine and passes their address to the current link
 * opener. Both register link as an op beside their address fields; they differ in that
 * urlLink_platform chooses between two addresses at the moment of the call. The address goes on as
 * it stands.
 */
#include "game/ui/urlLink.h"

#include "engine/device/link_opener.h"
#include "engine/device/platform.h"

namespace kolva {

const engine::class_desc& urlLink::static_desc() {
    static const engine::class_desc d = engine::describe<urlLink>("urlLink")
                                            .base<engine::component>()
                                            .field("url", &urlLink::url)
                                            .op("link", &urlLink::link)
                                            .done();
    return d;
}

const engine::class_desc& urlLink_platform::static_desc() {
    static const engine::class_desc d = engine::describe<urlLink_platform>("urlLink_platform")
                                            .base<engine::component>()
                                            .field("url_android", &urlLink_platform::url_android)
                                            .field("url_ios", &urlLink_platform::url_ios)
                                            .op("link", &urlLink_platform::link)
                                            .done();
    return d;
}

void urlLink::link() { engine::link_opener::current().open(url); }

void urlLink_platform::link() {
    // A chosen address that is empty is not replaced by the other one.
    engine::link_opener::current().open(engine::android_like ? url_android : url_ios);
}

} // namespace kolva
